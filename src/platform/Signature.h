// Detached signatures of downloaded files, checked with OpenSSL against a publisher's public key.
#pragma once

#include <string>
#include <string_view>

// True when Signature (the raw bytes of a detached signature over all of Data, SHA-256 with the
// key's algorithm) was made by the owner of the PEM public key PublicKeyPem. False, with the
// reason in Error, for a bad, missing or foreign signature and for a key that does not read.
bool VerifyDetachedSignature(std::string_view Data, std::string_view Signature,
                             std::string_view PublicKeyPem, std::string& Error);
