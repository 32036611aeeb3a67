/*
 * Keeps the strings that the user interface reads at run time and fills them from constant tables
 * built into the program. Single words are listed with a pointer to their variable, numbered texts
 * with an index into an array, and ResetTexts walks both lists to put each built-in text in place.
 * ReplaceLanguageText searches the same two lists for a section and key and overwrites the string
 * it finds. Replacements therefore have to follow the reset, which would otherwise wipe them out.
 * Before the first reset the strings are empty.
 */
#include "mainwin/Texts.h"

#include "model/TypedInput.h"
#include "model/UniLog.h"

#include <iterator>
#include <span>

// Each of the single strings down to StrSize needs a row in Words. One declared without a row
// would stay empty and could not be replaced from the language file.
std::string StrLayer, StrDir, StrSort, StrToolUp, StrToolDn, StrOn, StrOff, StrUndo;
std::string StrUpToDate, StrOutOfDate, StrUnknown, StrDepth, StrTool;
std::string StrDamagedLibReplaced;
std::string PrSelObject;
std::string StrDeleteLayer, StrInvalidLayer, StrNotEmptyLayer, StrInsertLayer, StrNotEmptyT64,
    StrFirstLayer, StrSecondLayer;
std::string StrLayerObject, StrPoint, StrPline, StrGroup, StrText, Str3Dpline;
std::string StrLeftBottom, StrCenter, StrRightTop, StrSize;
std::array<std::string, SpecialLayerCount> StrLayerName;
// The extra slot lets the prompt number serve directly as the index: prompt 47 is Prompt[47], the
// last of 48 slots. Msg works the same way.
std::array<std::string, PromptCount + 1> Prompt;
std::array<std::string, MsgCount + 1> Msg;
std::array<std::string, MillTTypeCount> StrMillTType;
std::array<std::string, LatheTTypeCount> StrLatheTType;
std::array<std::string, CoolantCount> CoolantName;
std::array<std::string, OpStatusCount> OpStatusText;

namespace {

// One word; Key is null for the words the language file does not replace.
struct TWord {
    // Null together with Key, so it may be read only after Key was found non-null.
    const char* Section;
    const char* Key;
    // Points at one of the global strings above. The table is const but the string is not: the
    // reset and the replacement both write through this pointer.
    std::string* Word;
    const char* BuiltIn;
};

// One numbered text. The number is stored rather than implied by the position, so a list may skip
// numbers, and inserting a row does not shift the rows after it.
struct TBuiltInText {
    int Index;
    const char* Text;
};

// The numbers run from 1 to 47 without a gap. A new prompt needs PromptCount raised as well,
// otherwise the checks further down stop the build.
constexpr TBuiltInText BuiltInPrompt[] = {
    {1, "První roh>"},
    {2, "Druhý roh>"},
    {3, "Odkud>"},
    {4, "Kam>"},
    {5, "Šířka můstku>"},
    {6, "Poloha můstku>"},
    {7, "Střed kružnice>"},
    {8, "Číslo znaku>"},
    {9, "Vyber start.bod pline>"},
    {10, "Vyber texty>"},
    {11, "Bázový bod>"},
    {12, "Vkládací bod>"},
    {13, "Rádius>"},
    {14, "Vzdálenost>"},
    {15, "Strana offsetu>"},
    {16, "Bod uvnitř plochy>"},
    {17, "Bod>"},
    {18, "Počátek>"},
    {19, "Konec>"},
    {20, "Kam(t,n,l,u)>"},
    {21, "První bod>"},
    {22, "Druhý bod>"},
    {23, "Kótovací čára>"},
    {24, "Text>"},
    {25, "Vrchol úhlu>"},
    {26, "První bod úhlu>"},
    {27, "Druhý bod úhlu>"},
    {28, "Vzdálenost šraf>"},
    {29, "Úhel šraf>"},
    {30, "Bod uvnitř plochy>"},
    {31, "Vyber zarovnavající objekty>"},
    {32, "Vyber objekty k zarovnání>"},
    {33, "Úhel rotace>"},
    {34, "První bod zrcadlící přímky>"},
    {35, "Druhý bod zrcadlící přímky>"},
    {36, "Měřítko>"},
    {37, "Rozměr(x y)>"},
    {38, "Jméno nové hladiny>"},
    {39, "Vyber přerušovaný objekt>"},
    {40, "Kde přerušit>"},
    {41, "Vyber hraniční objekty>"},
    {42, "Střihaný objekt>"},
    {43, "Dotahovaný objekt>"},
    {44, "Počet bodů>"},
    {45, "Vyber pline>"},
    {46, "Vyber roh pline>"},
    {47, "Pořadové číslo objektu>"},
};

// Numbers 1, 2, 12, 14, 66 to 69 and 110 have no built-in text. Spaces at the ends of a text
// belong to it: 80 ends with one and 81 begins with one, so that a count can stand between them.
constexpr TBuiltInText BuiltInMsg[] = {
    {3, "Uložit jako"},
    {4, "Chybná přípona pro uložení, neuloženo."},
    {5, "Přepsat soubor ?"},
    {6, "Export"},
    {7, "Chybná přípona pro export, neuloženo."},
    {8, "Uložit soubor ?"},
    {9, "Neprovedeno, nevejde se:"},
    {10, "Prohlédněte si důkladně výsledek"},
    {11, "Byl vybrán nerozbitý text"},
    {13, "Nepodařilo se vytvořit všechny oblasti pro výplně."},
    {15, "Jsou vybrány otevřené objekty"},
    {16, "Počet nalezených smyček: "},
    {17, "Objekty se navzájem protínají"},
    {18, "Otevřít"},
    {19, "Import"},
    {20, "Všechny použitelné soubory"},
    {21, "(průmět do roviny XY)"},
    {22, "Vrtací data"},
    {23, "? ruzny ?"},
    {24, "Na cílovém disku není dost místa, neuloženo"},
    {25, "Soubor se nepodarilo zapsat"},
    {26, "Špatný HPGL soubor"},
    {27, "Oblouky při rozdílném poměru os nelze načíst"},
    {28, "Špatné číslo - neuloženo"},
    {29, "Vstupní soubor není dostupný !"},
    {30, "Špatná hladina"},
    {31, "Pro zvolené hloubky je délka britu malá"},
    {32, "Vzdálenost osy nástroje od originálu"},
    {33, "v nejvetší hloubce"},
    {34, "Nelze spocíst vzdálenost osy nástroje od originálu"},
    {35, "Všechny fonty, které nejsou k dispozici"},
    {36, "    byly nahrazeny fontem MF01.SHP"},
    {37, "Bod pod upínkou !"},
    {38, "Polyline pod upínkou !"},
    {39, "Chyba:Špatne definovaný nástroj nebo upínka"},
    {40, "Chyba:Špatne definovaný nástroj nebo hloubka řezu"},
    {41, "Chyba:Špatne definovaný přídavek"},
    {42, "Chyba:Špatne definovaný limit úhel vytažení rohu"},
    {43, "Chyba:Špatne definovaný poloměr tangenty"},
    {44, "Chyba:Špatne definovaný úhel tangenty"},
    {45, "Neprovedeno, smycky:"},
    {46, "Prusecíku mezi objekty:"},
    {47, "Chybející nebo špatné císlo"},
    {48, "Vybraných textu: "},
    {49, "rádku tabulky:   "},
    {50, "Texty se budou cyklicky opakovat."},
    {51, "Nebude zpracována celá tabulka"},
    {52, "Přídavek nesmí být větší než přesah šraf"},
    {53, "Soubor neexistuje"},
    {54, "Špatné parametry ze souboru"},
    {55, "Špatné jméno hladiny"},
    {56, "Špatné zadání císla"},
    {57, "Není co nahrazovat"},
    {58, "Chybějící nebo špatné číslo souboru"},
    {59, "Chybějící nebo špatné první číslo"},
    {60, "Chybející nebo špatný prírustek"},
    {61, "Chybející nebo špatné poslední císlo"},
    {62, "Export error: závitování - hladina T"},
    {63, "neobsahuje jenom body"},
    {64, "Otevřené objekty"},
    {65, "spojit?"},
    {70, "Průsečíky, pokračovat?"},
    {71, "Chyby"},
    {72, "Chyba:Špatně definované rozšíření"},
    {73, "Chyba:Špatně definovaný úhel"},
    {74, "Chyba:Špatně definovaný přesah"},
    {75, "Chyba:Velký přesah"},
    {76, "Chyba:Nástroje musí být rozdílné"},
    {77, "Chyba:Menší nástroj musí být menší"},
    {78, "Chyby v nastavení parametrů"},
    {79, "Chyby ve výsledcích"},
    {80, "Nástroj se nevejde do "},
    {81, " objektů"},
    {82, "Ani menší nástroj se nevejde do "},
    {83, "Chyby v načtení gkódu"},
    {84, "Uzavřít?"},
    {85, "Objekt není použit v žádné operaci"},
    {86, "Objekt je použit ve více operacích"},
    {87, "Špatně zadaný rozměr polotovaru"},
    {88, "Soubor databáze nástrojů je poškozen"},
    {89, "Editujete existující nástroj."},
    {90, "Uložit jako nový?"},
    {91, "Nástroj byl uložen do knihovny."},
    {92, "Nástroj nemá záznam aktuálního materiálu:"},
    {93, "Přidat aktuální materiál k nástroji?"},
    {94, "Všechny změny budou uloženy do knihovny."},
    {95, "Všechny provedené změny budou ztraceny."},
    {96, "Pokračovat?"},
    {97, "Špatně zadané číslo:"},
    {98, "Číslo nástroje T"},
    {99, "Číslo korekce D"},
    {100, "Materiál je již v knihovně"},
    {101, "Není zadán název"},
    {102, "Materiál není vybrán"},
    {103, "Vybraný materiál nástroj již obsahuje"},
    {104, "Material:"},
    {105, "Interní chyba"},
    {106, "Špatně definovaná hloubka"},
    {107, "Nejsou vybrány žádné objekty"},
    {108, "Špatně zadaná hloubka"},
    {109, "Chyba:chybí soubor Comset.cfg"},
    {111, "Chyba:objekt je použit v obráběcí operaci, funkci nelze použít"},
    {112, "Export geometrie nástroje"},
    {113, "Export technologie nástroje"},
    {114, "Export zápichů nástroje"},
    {115, "Export výstupů nástroje"},
    {116, "Export nástroje"},
    {117, "bude smazán ze všech nástrojů, pokračovat?"},
    {118, "Pro změnu stylu je potřeba program restartovat"},
    {119, "Aktualizace dostupná"},
    {120, "Na webu je dostupná novější verze."},
    {121, "Instalovaná verze:"},
    {122, "Verze aktualizace:"},
    {123, "Není možné zkontrolovat aktualizace."},
    {124, "Chcete vypnout kontrolu aktualizace?"},
    {125, "Chcete stáhnout a nainstalovat novější verzi?"},
    {126, "Operaci:"},
    {127, "nebude možné editovat ani regenerovat."},
    {128, "nelze editovat."},
    {129, "Chyba:Rychlost zápichu je příliš malá"},
    {130, "Chyba:Úhel zápichu je příliš malý"},
    {131, "Chyba:Úhel rampy je příliš malý"},
    {132, "Chyba:Špatne definovaná vzdálenost od hrany"},
    {133, "Chyba:Úhel vytažení rohu je příliě malý"},
    {134, "Chyba:Špatně definovaná rychlost zápichu"},
    {135, "Chyba:Špatně definovaný úhel šroubovice zápichu"},
    {136, "Chyba:Špatně definovaný úhel rampy zápichu"},
    {137, "Chyba:Špatně definovaný rádius tangenty"},
    {138, "Chyba:Přesah je příliš malý"},
    {139, "Chyba:Přídavek je příliš malý"},
    {140, "Chyba:Rozšíření je příliš malé"},
    {141, "Chyba:Délka rampy je příliš malá"},
    {142, "Chyba:Špatně definovaná délka rampy"},
    {143, "Fonty typu SHP nelze použít"},
    {144, "Chyba:Číslo nástroje T z názvu nástroje, neodpovídá číslu T z nastavení nástroje"},
    {145, "Chyba:Číslo nástroje D z názvu nástroje, neodpovídá číslu D z nastavení nástroje"},
    {146, "Zkontrolujte nastavení čísla nástroje v hladině:"},
    {147, "Pro kapsování meandrem nelze použít spirální zápich, nastaveno na vertikální."},
};

// Numbered from 0, so here and in the three lists that follow the number is also the slot. The
// position decides which value a name belongs to, so rows must not be renumbered to change their
// order.
constexpr TBuiltInText BuiltInMillTType[] = {
    {0, "Univerzální"},    {1, "Fréza válcová"},  {2, "Fréza kuželová"},
    {3, "Fréza kulová"},   {4, "Fréza toroidní"}, {5, "Fréza korunková"},
    {6, "Fréza závitová"}, {7, "Vrták"},          {8, "Sonda"},
};

constexpr TBuiltInText BuiltInLatheTType[] = {
    {0, "Vnější pravý"},
    {1, "Vnější kopírovací"},
    {2, "Vnější levý"},
    {3, "Čelní levý"},
    {4, "Vnitřní levý"},
    {5, "Vnitřní kopírovací"},
    {6, "Vnitřní pravý"},
    {7, "Čelní pravý"},
    {8, "Vnější závitový"},
    {9, "Vnitřní závitový"},
    {10, "Osový vrtací"},
    {11, "Osový vyvrtávací"},
    {12, "Osový poháněný vrtací"},
    {13, "Osový poháněný vyvrtávací"},
    {14, "Radiální poháněný vrtací"},
    {15, "Radiální poháněný vyvrtávací"},
    {16, "Vnějčí zápich./upích."},
    {17, "Vnitřní zápichovací"},
};

constexpr TBuiltInText BuiltInCoolantName[] = {
    {0, "Žádné"},
    {1, "Vzduch"},
    {2, "Mlha"},
    {3, "Proud kapaliny"},
};

constexpr TBuiltInText BuiltInOpStatusText[] = {
    {0, "operace OK"},
    {1, "Operace není aktuální, objekt(y) editovány"},
    {2, "Dráhy aktuální, obsahuje chyby"},
    {3, "Chyba, nebylo možné generovat dráhy"},
    {4, "Neaktuální, Dráhy byly editovány"},
};

// Each row ties a variable to its key and its built-in text. Rows with a null key are filled by
// the reset but cannot be reached by a replacement. The lookup takes the first match, so a key
// repeated within a section would hide the later row. The space at the end of the StrUndo text
// separates it from the command name that follows.
const TWord Words[] = {
    {"MainForm", "StrLayer", &StrLayer, "Hlad"},
    {"MainForm", "StrDir", &StrDir, "Směr"},
    {"MainForm", "StrSort", &StrSort, "Poř."},
    {"MainForm", "StrToolUp", &StrToolUp, "NásH"},
    {"MainForm", "StrToolDn", &StrToolDn, "NásS"},
    {"MainForm", "StrOn", &StrOn, "ZAP"},
    {"MainForm", "StrOff", &StrOff, "VYP"},
    {"MainForm", "StrUndo", &StrUndo, "Zpět "},
    {nullptr, nullptr, &StrUpToDate, "Aktuální"},
    {nullptr, nullptr, &StrOutOfDate, "NEAKTUÁLNÍ"},
    {nullptr, nullptr, &StrUnknown, "Nezjištěno"},
    {nullptr, nullptr, &StrDepth, "Hloubka"},
    {nullptr, nullptr, &StrTool, "Nástroj"},
    {nullptr, nullptr, &StrDamagedLibReplaced,
     "Při ukončení programu bude nahrazen knihovnou, jak je nyní."},
    {"Prompt", "PrSelObject", &PrSelObject, "Vyber objekty>"},
    {"ViewDg", "StrDeleteLayer", &StrDeleteLayer, "Vyjmout hladinu"},
    {"ViewDg", "StrInvalidLayer", &StrInvalidLayer, "Neplatná hladina"},
    {"ViewDg", "StrNotEmptyLayer", &StrNotEmptyLayer,
     "Hladina není prázdná, objekty této hladiny nenávratně zmizí. Pokračovat?"},
    {"ViewDg", "StrInsertLayer", &StrInsertLayer, "Vlozit hladinu"},
    {"ViewDg", "StrNotEmptyT64", &StrNotEmptyT64,
     "Hladina T64 není prázdná, objekty této hladiny nenávratně zmizí. Pokračovat?"},
    {"ViewDg", "StrFirstLayer", &StrFirstLayer, "První hladina"},
    {"ViewDg", "StrSecondLayer", &StrSecondLayer, "Druhá hladina"},
    {"InfoDg", "StrLayerObject", &StrLayerObject, "Hlad.\\Obj."},
    {"InfoDg", "StrPoint", &StrPoint, "Bod"},
    {"InfoDg", "StrPline", &StrPline, "Polyline"},
    {"InfoDg", "StrGroup", &StrGroup, "Skupina"},
    {"InfoDg", "StrText", &StrText, "Text"},
    {"InfoDg", "Str3Dpline", &Str3Dpline, "3D polyline"},
    {"InfoDg", "StrLeftBottom", &StrLeftBottom, "Levý spodní"},
    {"InfoDg", "StrCenter", &StrCenter, "Střed"},
    {"InfoDg", "StrRightTop", &StrRightTop, "Pravý horní"},
    {"InfoDg", "StrSize", &StrSize, "Rozměr"},
};

// Listed by layer number, not by slot: the table's Base of 65 is subtracted on filling, so 66
// lands in StrLayerName[1].
constexpr TBuiltInText BuiltInLayerName[] = {
    {65, "Mat"},
    {66, "Upin"},
    {67, "Koty"},
    {68, "Orig"},
};

// An indexed table of the indices FirstIndex.. whose Slots[0] holds the text of index Base (an
// unused slot 0 below FirstIndex 1). Its language keys are KeyPrefix + index + KeySuffix, none when
// KeyPrefix is null.
struct TTextTable {
    // Null where KeyPrefix is null, so KeyPrefix has to be tested first.
    const char* Section;
    const char* KeyPrefix;
    const char* KeySuffix;
    // Subtracted from an index to get its slot: layer 67 with Base 65 is slot 2, while prompt 5
    // with Base 0 is slot 5.
    int Base;
    // Where the key search begins. The 1 for prompts and messages keeps the keys Prompt0 and Msg0
    // from reaching the unused slot 0.
    int FirstIndex;
    // A view of one of the global arrays, not a copy, so writing to a slot changes the text the
    // program reads.
    std::span<std::string> Slots;
    std::span<const TBuiltInText> BuiltIn;
};

// In the order the language set-up fills them.
const TTextTable Tables[] = {
    {"ViewDg", "StrLayer", "Name", 65, 65, StrLayerName, BuiltInLayerName},
    {"Prompt", "Prompt", "", 0, 1, Prompt, BuiltInPrompt},
    {"Message", "Msg", "", 0, 1, Msg, BuiltInMsg},
    {"ToolDg", "StrMillTType", "", 0, 0, StrMillTType, BuiltInMillTType},
    {"ToolDg", "StrLatheTType", "", 0, 0, StrLatheTType, BuiltInLatheTType},
    {nullptr, nullptr, nullptr, 0, 0, CoolantName, BuiltInCoolantName},
    {nullptr, nullptr, nullptr, 0, 0, OpStatusText, BuiltInOpStatusText},
};

// The built-in lists give their indices explicitly; a slip in them (an index out of its table or
// given twice) must not build.
template <std::size_t N>
constexpr bool IndicesAscendWithin(const TBuiltInText (&texts)[N], int first, int last) {
    // Starting one below the range lets the single comparison in the loop also reject a first
    // index that is too low: with first 65, previous is 64, so 64 fails and 65 passes.
    int previous = first - 1;
    for (const TBuiltInText& t : texts) {
        // Demanding strictly rising numbers finds a repeated one in a single pass, because it
        // would equal previous. Filling itself would work in any order.
        if (t.Index <= previous || t.Index > last) {
            return false;
        }
        previous = t.Index;
    }
    return true;
}
// The last layer number allowed is 64 + 4 = 68, which fills the last of the four slots.
static_assert(IndicesAscendWithin(BuiltInLayerName, 65, 64 + SpecialLayerCount));
static_assert(IndicesAscendWithin(BuiltInPrompt, 1, PromptCount));
static_assert(IndicesAscendWithin(BuiltInMsg, 1, MsgCount));
static_assert(IndicesAscendWithin(BuiltInMillTType, 0, MillTTypeCount - 1));
static_assert(IndicesAscendWithin(BuiltInLatheTType, 0, LatheTTypeCount - 1));
static_assert(IndicesAscendWithin(BuiltInCoolantName, 0, CoolantCount - 1));
static_assert(IndicesAscendWithin(BuiltInOpStatusText, 0, OpStatusCount - 1));
// Every table but the messages has a text in each slot.
static_assert(std::size(BuiltInLayerName) == SpecialLayerCount);
// Together with the check of rising numbers within the range, an equal count proves that no number
// is missing: 47 different numbers between 1 and 47 must be all of them. The messages have no such
// check because their list has gaps.
static_assert(std::size(BuiltInPrompt) == PromptCount);
static_assert(std::size(BuiltInMillTType) == MillTTypeCount);
static_assert(std::size(BuiltInLatheTType) == LatheTTypeCount);
static_assert(std::size(BuiltInCoolantName) == CoolantCount);
static_assert(std::size(BuiltInOpStatusText) == OpStatusCount);

// Clearing comes first because the built-in list may not cover every slot. A text that was put
// into Msg[12] would otherwise survive a reset.
void FillTable(const TTextTable& table) {
    for (std::string& slot : table.Slots) {
        slot.clear();
    }
    for (const TBuiltInText& t : table.BuiltIn) {
        // There is no bounds check here; the static assertions above guarantee that the difference
        // is never negative and stays inside Slots. A new table needs its own assertion for this
        // to hold.
        table.Slots[static_cast<std::size_t>(t.Index - table.Base)] = t.Text;
    }
}

// Both sides are folded into copies, so neither the tables nor the language file has to keep to
// one spelling: strlayer matches StrLayer.
bool SameKey(const std::string& a, const std::string& b) {
    std::string upperA, upperB;
    UpperAscii(a, upperA);
    UpperAscii(b, upperB);
    return upperA == upperB;
}

// Gives the variable itself rather than its text, so that the caller can overwrite it, or null
// when no row has this section and key.
std::string* FindWord(const std::string& section, const std::string& key) {
    for (const TWord& w : Words) {
        // The null test has to stay first. SameKey takes std::string, and building one from a null
        // pointer is undefined behaviour.
        if (w.Key != nullptr && SameKey(section, w.Section) && SameKey(key, w.Key)) {
            return w.Word;
        }
    }
    return nullptr;
}

// Builds each key a table can have and compares it whole, instead of parsing a number out of the
// given key. StrLayer66Name in ViewDg gives slot 1, while Prompt07 and Prompt48 match nothing.
std::string* FindTableSlot(const std::string& section, const std::string& key) {
    for (const TTextTable& table : Tables) {
        // Tables without a prefix also have a null Section, so the order of the two tests matters
        // here as well.
        if (table.KeyPrefix == nullptr || !SameKey(section, table.Section)) {
            continue;
        }
        // The highest index with a slot: 0 + 48 - 1 = 47 for the prompts, 65 + 4 - 1 = 68 for the
        // layer names.
        const int last = table.Base + static_cast<int>(table.Slots.size()) - 1;
        // The loop covers slots without a built-in text too, so a language file can supply Msg12
        // although the built-in list skips it.
        for (int index = table.FirstIndex; index <= last; ++index) {
            if (SameKey(key, table.KeyPrefix + std::to_string(index) + table.KeySuffix)) {
                return &table.Slots[static_cast<std::size_t>(index - table.Base)];
            }
        }
    }
    return nullptr;
}

} // namespace

// Also discards each replacement made so far, because every word is reassigned and every table is
// cleared and refilled.
void ResetTexts() {
    for (const TWord& w : Words) {
        *w.Word = w.BuiltIn;
    }
    for (const TTextTable& table : Tables) {
        FillTable(table);
    }
}

void InitLanguage() {
    LogAdd("Sys:Init Language (czech)");
    ResetTexts();
}

// Only the matching string changes; an unknown key leaves all texts as they were. An empty value
// counts as a replacement and blanks the text.
bool ReplaceLanguageText(const std::string& section, const std::string& key,
                         const std::string& value) {
    // Both lists must be tried because they share sections: in Prompt, PrSelObject is a single
    // word while Prompt1 is a table slot.
    std::string* text = FindWord(section, key);
    if (text == nullptr) {
        text = FindTableSlot(section, key);
    }
    if (text == nullptr) {
        return false;
    }
    *text = value;
    return true;
}
