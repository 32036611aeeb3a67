/*
 * Reads a PEM public key from memory, picks the digest its type calls for and verifies the
 * signature over the whole data in one call. The first step that fails ends the check with its
 * reason in Error; on success Error is left as it was.
 */
#include "platform/Signature.h"

#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// Adds the oldest queued OpenSSL error to the phrase and empties the queue; when nothing is queued
// the phrase stands alone.
std::string OpenSslReason(const char* what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return what;
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return std::string(what) + " (" + text + ")";
}

} // namespace

bool VerifyDetachedSignature(std::string_view Data, std::string_view Signature,
                             std::string_view PublicKeyPem, std::string& Error) {
    // Errors left by earlier OpenSSL calls on this thread would otherwise be reported as the
    // reason here.
    ERR_clear_error();
    if (Signature.empty()) {
        Error = "no signature";
        return false;
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(PublicKeyPem.data(), static_cast<int>(PublicKeyPem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!key) {
        Error = OpenSslReason("the publisher key does not read");
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 keys sign the message itself and take no digest.
    const EVP_MD* digest = EVP_PKEY_get_id(key.get()) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, digest, nullptr, key.get()) != 1) {
        Error = OpenSslReason("the signature check cannot start");
        return false;
    }
    const int ok = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(Signature.data()), Signature.size(),
        reinterpret_cast<const unsigned char*>(Data.data()), Data.size());
    // Only 1 is a match: a mismatch gives 0 and other errors can give a negative value, which a
    // plain truth test would accept.
    if (ok != 1) {
        Error = OpenSslReason("the signature does not match");
        return false;
    }
    return true;
}
