// The texts of the settings dialog and the program services that the language file does not
// replace.
#pragma once

// The command grid refuses what "ComSet.cfg" would read back otherwise.
constexpr const char* ComGridEqualMsg = "Název v menu ani zkrácený název nesmí obsahovat \"=\".";
constexpr const char* ComGridBlankMsg = "Zkrácený název ani zkratka nesmí obsahovat mezeru.";
constexpr const char* BakFolderTitle = "Vyberte adresář pro BAK soubory";
constexpr const char* BitmapPickTitle = "Obrázek pro podsvícení";
// The downloaded installer's signature did not verify: it is not started.
constexpr const char* UpdateNotVerifiedMsg =
    "Stažený instalátor nemá platný podpis vydavatele, nebude spuštěn.";
