/*
 * Builds and queries a case-insensitive table of NSIS keywords for the highlighter. Character
 * tables decide which bytes form a word and give each byte a folded value, and KeywordHash walks a
 * word using those values. The table keeps its entries in one vector with buckets chained by
 * index, each chain ordered by length. Keywords come from seven comma-separated lists, each of
 * which a loader may replace by section name, and Builtin shares one table built from the built-in
 * texts.
 */
#include "highlighter/NsisKeywords.h"

namespace NsisChars {
namespace {
constexpr bool IsScanIdent(int c)
{
    // Bytes that continue a scanned word: ASCII letters, digits and '_', plus '!', '/', '$', '.'
    // and ':' so that "!define", "/lang", "$R0" and "un.onInit" each scan as one word.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '!'
           || c == '/' || c == '$' || c == '.' || c == ':';
}
constexpr std::array<bool, 256> MakeScanIdent()
{
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = IsScanIdent(c);
    return t;
}
constexpr std::array<bool, 256> MakeIdentifierChars()
{
    std::array<bool, 256> t{};
    // Adds the bytes 192 to 255 except 215 and 247, so a keyword text may hold Latin-1 letters;
    // KeywordHash uses ScanIdent only, so its run stops at such a byte.
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = IsScanIdent(c) || (c >= 192 && c <= 214) || (c >= 216 && c <= 246) || c >= 248;
    return t;
}
constexpr std::array<std::uint8_t, 256> MakeHashValue()
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        // Folds case: 'a' and 'A' both map to 2, and 'z' and 'Z' to 27; '_', '.' and '!' map to 1,
        // and every other byte, digits included, maps to 0.
        if (c >= 'a' && c <= 'z')
            t[std::size_t(c)] = std::uint8_t(c - 95);
        else if (c >= 'A' && c <= 'Z')
            t[std::size_t(c)] = std::uint8_t(c - 63);
        else if (c == '_' || c == '.' || c == '!')
            t[std::size_t(c)] = 1;
    }
    return t;
}
} // namespace

// Filled from the constexpr makers above.
const std::array<bool, 256> ScanIdent = MakeScanIdent();
const std::array<bool, 256> IdentifierChars = MakeIdentifierChars();
const std::array<std::uint8_t, 256> HashValue = MakeHashValue();
} // namespace NsisChars

namespace {
// Latin-1 keyword bytes as UTF-8, so the message reads right whatever the keyword file held.
std::string Latin1ToUtf8(const std::string &s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80) {
            // Bytes below 0x80 are ASCII and copy through; each higher byte becomes two, e.g. 0xE9
            // gives 0xC3 0xA9.
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Only ASCII letters are folded; bytes 128 and up must match exactly, so keywords that
        // differ only in Latin-1 case are not duplicates.
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

// Keeps and reports the spelling already in the table, converted to UTF-8 only for the message.
NsisDuplicateKeyword::NsisDuplicateKeyword(const std::string &storedKeyword)
    : std::runtime_error("Keyword \"" + Latin1ToUtf8(storedKeyword) + "\" already in list")
    , m_keyword(storedKeyword)
{}

NsisKeywordTable::NsisKeywordTable()
{
    // -1 marks an empty bucket; chains end in the same way, with a next of -1.
    m_heads.fill(-1);
}

std::uint32_t NsisKeywordTable::KeywordHash(const unsigned char *text, std::size_t available, std::size_t *runLength)
{
    std::uint32_t h = 0;
    std::size_t n = 0;
    // Example: for "Push $0" the run is the four bytes of Push, giving ((17*7+22)*7+20)*7+9 = 7058
    // before the mask; the space stops the walk. Unsigned arithmetic wraps on long runs.
    while (n < available && NsisChars::ScanIdent[text[n]]) {
        h = h * 7u + NsisChars::HashValue[text[n]];
        ++n;
    }
    if (runLength)
        *runLength = n;
    // Only the bits under BucketCount - 1 are kept.
    return h & (BucketCount - 1);
}

bool NsisKeywordTable::KeywordEquals(const unsigned char *a, const unsigned char *b, std::size_t length)
{
    // Compares folded values, so letters match whatever their case.
    for (std::size_t i = 0; i < length; ++i)
        if (NsisChars::HashValue[a[i]] != NsisChars::HashValue[b[i]])
            return false;
    return true;
}

NsisTokenKind NsisKeywordTable::LookupKeyword(const unsigned char *text, std::size_t available,
                                              std::size_t *runLength) const
{
    std::size_t n = 0;
    // LookupHashed is given the whole run's hash and length; runLength lets the caller skip past
    // the run.
    const std::uint32_t h = KeywordHash(text, available, &n);
    if (runLength)
        *runLength = n;
    return LookupHashed(h, text, n);
}

void NsisKeywordTable::AddKeyword(std::string_view keyword, NsisTokenKind kind)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(keyword.data());
    const std::uint32_t bucket = KeywordHash(bytes, keyword.size(), nullptr);
    const std::size_t length = keyword.size();

    std::int32_t prev = -1;
    std::int32_t at = m_heads[bucket];
    // Chains are kept in ascending length, so the walk stops at the first longer entry and checks
    // only same-length or shorter ones; a duplicate can only be one of the same length anyway.
    while (at >= 0) {
        const Entry &e = m_entries[std::size_t(at)];
        if (e.length > length)
            break;
        // A case-insensitive repeat throws and leaves the table unchanged, since nothing has been
        // added before this point.
        if (SameIgnoringAsciiCase(e.keyword, keyword))
            throw NsisDuplicateKeyword(e.keyword);
        prev = at;
        at = e.next;
    }
    Entry entry;
    entry.keyword.assign(keyword);
    // folded holds the HashValue of each byte beside the original spelling.
    entry.folded.resize(length);
    for (std::size_t i = 0; i < length; ++i)
        entry.folded[i] = char(NsisChars::HashValue[bytes[i]]);
    entry.length = length;
    entry.kind = kind;
    // Inserted before the first longer entry, or at the chain's end, and after any of the same
    // length; e.g. a 4-byte word added to a chain of lengths 3 and 5 is linked between them.
    entry.next = at;
    const auto index = std::int32_t(m_entries.size());
    m_entries.push_back(std::move(entry));
    if (prev < 0)
        m_heads[bucket] = index;
    else
        m_entries[std::size_t(prev)].next = index;
    if (length > m_maxLength)
        m_maxLength = length;
}

void NsisKeywordTable::AddKeywords(NsisTokenKind kind, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Skips separators (commas, spaces, anything outside IdentifierChars), then takes one
        // word; "Function,FunctionEnd" yields two keywords, and empty pieces such as ",," add
        // nothing.
        while (i < text.size() && !NsisChars::IdentifierChars[static_cast<unsigned char>(text[i])])
            ++i;
        const std::size_t start = i;
        while (i < text.size() && NsisChars::IdentifierChars[static_cast<unsigned char>(text[i])])
            ++i;
        if (i > start)
            AddKeyword(text.substr(start, i - start), kind);
    }
}

std::size_t NsisKeywordTable::UsedBuckets() const
{
    std::size_t n = 0;
    for (std::int32_t head : m_heads)
        n += head >= 0;
    return n;
}

std::size_t NsisKeywordTable::LongestChain() const
{
    // Counts the entries of each chain; together with UsedBuckets this shows how evenly the hash
    // spreads the keywords.
    std::size_t longest = 0;
    for (std::int32_t head : m_heads) {
        std::size_t n = 0;
        for (std::int32_t i = head; i >= 0; i = m_entries[std::size_t(i)].next)
            ++n;
        if (n > longest)
            longest = n;
    }
    return longest;
}

std::vector<std::string> NsisKeywordTable::Chain(std::uint32_t bucket) const
{
    std::vector<std::string> out;
    // The modulo keeps any bucket number in range; the chain is listed in stored order, shortest
    // keywords first.
    for (std::int32_t i = m_heads[bucket % BucketCount]; i >= 0; i = m_entries[std::size_t(i)].next)
        out.push_back(m_entries[std::size_t(i)].keyword);
    return out;
}

std::vector<std::string> NsisKeywordTable::Keywords(NsisTokenKind kind) const
{
    std::vector<std::string> out;
    // Lists keywords in the order they were added.
    for (const Entry &e : m_entries)
        if (e.kind == kind)
            out.push_back(e.keyword);
    return out;
}

std::shared_ptr<const NsisKeywordTable> NsisKeywordTable::Load(const ListLoader &loader)
{
    auto table = std::make_shared<NsisKeywordTable>();
    for (const NsisKeywordList &list : NsisKeywordLists)
        table->AddKeywords(list.kind, loader ? loader(list.section, list.builtin) : std::string(list.builtin));
    return table;
}

std::shared_ptr<const NsisKeywordTable> NsisKeywordTable::Builtin()
{
    // A function-local static: built once on the first call, and every caller shares the same
    // const table.
    static const std::shared_ptr<const NsisKeywordTable> table = Load({});
    return table;
}

// Each list pairs a section name with the token kind its words get and the built-in
// comma-separated words; Load adds the lists in this order, so a word that appears in two lists
// throws at the second.
const std::array<NsisKeywordList, 7> NsisKeywordLists = {
    NsisKeywordList{"Reserved Word", NsisTokenKind::Key,
                    "Function,FunctionEnd,Section,SectionEnd,SectionIn,SubSection,SubSectionEnd,Page,UninstPage,"
                    "AddBrandingImage,AllowRootDirInstall,AutoCloseWindow,BGGradient,BrandingText,ChangeUI,"
                    "CheckBitmap,CompletedText,ComponentText,CRCCheck,DetailsButtonText,DirShow,DirText,"
                    "FileErrorText,InstallButtonText,InstallColors,InstallDir,InstallDirRegKey,InstProgressFlags,"
                    "InstType,LicenseBkColor,LicenseData,LicenseText,MiscButtonText,SetFont,ShowInstDetails,"
                    "ShowUninstDetails,SilentInstall,SilentUnInstall,SpaceTexts,SubCaption,UninstallButtonText,"
                    "UninstallCaption,UninstallIcon,UninstallSubCaption,UninstallText,WindowIcon,XPStyle,SetCompress,"
                    "SetCompressor,SetDatablockOptimize,SetDateSave,SetOverwrite,SetPluginUnload,AddSize,OutFile,"
                    "Name,Caption,Icon,LicenseForceSelection,Var,VIAddVersionKey,VIProductVersion,PageEx,PageExEnd,"
                    "PageCallbacks,DirVar,FileBufSize,LicenseLangString,LoadLanguageFile,LangString,LangStringUP,"
                    "AllowSkipFiles"},
    NsisKeywordList{"Function", NsisTokenKind::Function,
                    "File,Exec,ExecWait,ExecShell,Rename,Delete,RMDir,WriteRegStr,WriteRegExpandStr,WriteRegDWORD,"
                    "WriteRegBin,WriteINIStr,ReadRegStr,ReadRegDWORD,ReadEnvStr,ExpandEnvStrings,DeleteRegValue,"
                    "DeleteRegKey,EnumRegKey,EnumRegValue,DeleteINISec,DeleteINIStr,CreateDirectory,CopyFiles,"
                    "SetFileAttributes,CreateShortCut,GetFullPathName,SearchPath,GetTempFileName,CallInstDLL,RegDLL,"
                    "UnRegDLL,GetDLLVersion,GetDLLVersionLocal,GetFileTime,GetFileTimeLocal,Goto,Call,Return,"
                    "IfErrors,ClearErrors,SetErrors,FindWindow,SendMessage,IsWindow,IfFileExists,MessageBox,StrCmp,"
                    "IntCmp,IntCmpU,Abort,Quit,GetFunctionAddress,GetLabelAddress,GetCurrentAddress,FindFirst,"
                    "FindNext,FindClose,FileOpen,FileClose,FileRead,FileWrite,FileReadByte,FileWriteByte,FileSeek,"
                    "SetDetailsView,SetDetailsPrint,SetAutoClose,DetailPrint,Sleep,BringToFront,HideWindow,"
                    "SetShellVarContext,StrCpy,StrLen,Push,Pop,Exch,IntOp,IntFmt,Reboot,IfRebootFlag,SetRebootFlag,"
                    "WriteUninstaller,LogSet,LogText,SectionSetFlags,SectionGetFlags,SectionSetText,SectionGetText,"
                    "GetDlgItem,SetBrandingImage,CreateFont,ReserveFile,GetWindowText,ShowWindow,FlushINI,"
                    "SectionSetInstTypes,SectionGetInstTypes,InitPluginsDir,ReadIniStr,IfAbort,SectionSetSize,"
                    "SectionGetSize,SetCurInstType,GetCurInstType,InstTypeSetText,InstTypeGetText,Nop,EnableWindow,"
                    "SetCtlColors,IfSilent,SetSilent,SetOutPath,LockWindow"},
    NsisKeywordList{"Parameter", NsisTokenKind::Parameter,
                    "custom,license,components,directory,instfiles,uninstConfirm,true,false,on,off,force,show,hide,"
                    "nevershow,normal,silent,silentlog,auto,zlib,bzip2,try,ifnewer,manual,alwaysoff,RO,SW_SHOWNORMAL,"
                    "SW_SHOWMAXIMIZED,SW_SHOWMINIMIZED,HKCR,HKEY_CLASSES_ROOT,HKLM,HKEY_LOCAL_MACHINE,HKCU,"
                    "HKEY_CURRENT_USER,HKU,HKEY_USERS,HKCC,HKEY_CURRENT_CONFIG,HKDD,HKEY_DYN_DATA,HKPD,"
                    "HKEY_PERFORMANCE_DATA,FILE_ATTRIBUTE_NORMAL,ARCHIVE,FILE_ATTRIBUTE_ARCHIVE,HIDDEN,"
                    "FILE_ATTRIBUTE_HIDDEN,OFFLINE,FILE_ATTRIBUTE_OFFLINE,READONLY,FILE_ATTRIBUTE_READONLY,SYSTEM,"
                    "FILE_ATTRIBUTE_SYSTEM,TEMPORARY,FILE_ATTRIBUTE_TEMPORARY,MB_OK,MB_OKCANCEL,MB_ABORTRETRYIGNORE,"
                    "MB_RETRYCANCEL,MB_YESNO,MB_YESNOCANCEL,MB_ICONEXCLAMATION,MB_ICONINFORMATION,MB_ICONQUESTION,"
                    "MB_ICONSTOP,MB_TOPMOST,MB_SETFOREGROUND,MB_RIGHT,MB_DEFBUTTON1,MB_DEFBUTTON2,MB_DEFBUTTON3,"
                    "MB_DEFBUTTON4,IDABORT,IDCANCEL,IDIGNORE,IDNO,IDOK,IDRETRY,IDYES,current,all,none,listonly,"
                    "textonly,both,lastused,checkbox,radiobuttons"},
    NsisKeywordList{"ParameterWSlash", NsisTokenKind::ParameterWSlash,
                    "/lang,/TRIMLEFT,/TRIMRIGHT,/TRIMCENTER,/windows,/NOCUSTOM,/CUSTOMSTRING,/COMPONENTSONLYONCUSTOM,"
                    "/e,/REBOOTOK,/nonfatal,/a,/r,/oname,/ifempty,/NOUNLOAD,/FILESONLY,/SHORT,/ITALIC,/UNDERLINE,"
                    "/STRIKE,/TIMEOUT,/IMGID,/RESIZETOFIT,/components,/silent"},
    NsisKeywordList{"Directive", NsisTokenKind::Directive,
                    "!system,!include,!cd,!packhdr,!define,!undef,!ifdef,!ifndef,!endif,!else,!macro,!macroend,"
                    "!insertmacro,!verbose,!warning,!error,!echo,!addIncludeDir,!addplugindir"},
    NsisKeywordList{"Variable", NsisTokenKind::Variable,
                    "$0,$1,$2,$3,$4,$5,$6,$7,$8,$9,$R0,$R1,$R2,$R3,$R4,$R5,$R6,$R7,$R8,$R9,$INSTDIR,$OUTDIR,$CMDLINE,"
                    "$PROGRAMFILES,$DESKTOP,$EXEDIR,$WINDIR,$SYSDIR,$TEMP,$STARTMENU,$SMPROGRAMS,$SMSTARTUP,"
                    "$QUICKLAUNCH,$HWNDPARENT,$LANGUAGE,$PLUGINSDIR"},
    NsisKeywordList{"Callback function", NsisTokenKind::CallbackFunction,
                    ".onGUIInit,.onInit,.onGUIEnd,.onInstFailed,.onInstSuccess,.onMouseOverSection,.onSelChange,"
                    ".onUserAbort,.onVerifyInstDir,un.onGUIInit,un.onGUIEnd,un.onInit,un.onUninstFailed,"
                    "un.onUninstSuccess,un.onUserAbort"},
};
