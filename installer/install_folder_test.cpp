// Whether a folder, by its name alone, can take the install.
#include "installer/install_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Check passes a u16string to CheckFolderName as a pointer and a unit count, so each case is
// judged on exactly its units; the empty folder goes in as count 0.
FolderVerdict Check(const std::u16string &folder)
{
    return CheckFolderName(folder.data(), static_cast<int32_t>(folder.size()));
}

std::string Narrow(const std::u16string &s)
{
    std::string n;
    // Any unit outside printable ASCII, below 0x20 or from 0x80 up, prints as '?', so "C:\a\tb"
    // shows as "C:\a?b" in a failure message.
    for (char16_t c : s)
        n += c < 0x80 && c >= 0x20 ? static_cast<char>(c) : '?';
    // Past 80 characters only the first 40 and the last 30 are kept around "...", so the 1000-unit
    // folder prints as 73 characters.
    return n.size() > 80 ? n.substr(0, 40) + "..." + n.substr(n.size() - 30) : n;
}

// A folder of exactly length units: C:\ and names of 20 letters.
std::u16string FolderOfLength(size_t length)
{
    std::u16string s = u"C:\\";
    // After "C:\" (size 3), 'a' is appended until the size is 23; 23 % 21 == 2 then adds a
    // backslash, and the next is added at size 44, so each name has 20 letters.
    while (s.size() < length)
        s += s.size() % 21 == 2 ? u'\\' : u'a';
    // The loop already stops at length, so resize only shortens a length under 3, the size of
    // "C:\".
    s.resize(length);
    // A length that ends on a separator, 24 say, would leave a final backslash, which is itself a
    // bad name; 'b' keeps the length and the name valid.
    if (s.back() == u'\\')
        s.back() = u'b';
    return s;
}

TEST(InstallFolder, Verdicts)
{
    const struct {
        std::u16string folder;
        FolderVerdict verdict;
    } cases[] = {
        {u"C:\\Tools\\Pairvex", kFolderAccepted},
        {u"c:\\Pairvex", kFolderAccepted},
        {u"Z:\\A", kFolderAccepted},
        {u"a:\\A", kFolderAccepted},
        {u"z:\\A", kFolderAccepted},
        {u"C:\\Program Files\\Pairvex", kFolderAccepted},
        {u"C:\\\u00e9t\u00e9\\\u5831", kFolderAccepted},
        {u"C:\\A&B\\(x)^!", kFolderAccepted},
        {u"C:\\.hidden", kFolderAccepted},
        {u"\\\\server\\share\\Pairvex", kFolderAccepted},
        // Not a full path.
        {u"relative\\Pairvex", kFolderNotFull},
        {u"Pairvex", kFolderNotFull},
        {u"C:Pairvex", kFolderNotFull},
        {u"C:", kFolderNotFull},
        {u"C:/Tools", kFolderNotFull},
        {u"\\Tools\\Pairvex", kFolderNotFull},
        {u"1:\\Tools", kFolderNotFull},
        {u"@:\\Tools", kFolderNotFull},
        {u"[:\\Tools", kFolderNotFull},
        {u"`:\\Tools", kFolderNotFull},
        {u"{:\\Tools", kFolderNotFull},
        {u"\\\\server", kFolderNotFull},
        {u"\\\\server\\", kFolderNotFull},
        {u"\\\\\\share\\x", kFolderNotFull},
        {u"", kFolderNotFull},
        // A root.
        {u"C:\\", kFolderRoot},
        {u"\\\\server\\share", kFolderRoot},
        {u"\\\\server\\share\\", kFolderRoot},
        // Names that Windows does not keep as written.
        {u"C:\\\\Tools", kFolderBadName},
        {u"C:\\Tools\\", kFolderBadName},
        {u"C:\\Tools\\\\Pairvex", kFolderBadName},
        {u"C:\\Tools.\\Pairvex", kFolderBadName},
        {u"C:\\Tools\\Pairvex ", kFolderBadName},
        {u"C:\\Tools\\..", kFolderBadName},
        {u"C:\\Tools\\.\\Pairvex", kFolderBadName},
        {u"C:\\Tools/Pairvex", kFolderBadName},
        {u"C:\\Tools\\a:b", kFolderBadName},
        {u"C:\\a<b", kFolderBadName},
        {u"C:\\a>b", kFolderBadName},
        {u"C:\\a\"b", kFolderBadName},
        {u"C:\\a|b", kFolderBadName},
        {u"C:\\a?b", kFolderBadName},
        {u"C:\\a*b", kFolderBadName},
        {u"C:\\a\tb", kFolderBadName},
        {u"C:\\a\x1f" u"b", kFolderBadName},
        {u"\\\\?\\C:\\Tools", kFolderBadName},
        // Not one entry of Path.
        {u"C:\\A;B\\Pairvex", kFolderNotOneEntry},
        {u"C:\\%TEMP%\\Pairvex", kFolderNotOneEntry},
        {u"C:\\A\\50%", kFolderNotOneEntry},
        // The longest folder, and one unit more.
        {FolderOfLength(kInstallFolderMaxUnits), kFolderAccepted},
        {FolderOfLength(kInstallFolderMaxUnits + 1), kFolderTooLong},
        {FolderOfLength(kInstallFolderMaxUnits - 1), kFolderAccepted},
        {FolderOfLength(1000), kFolderTooLong},
    };
    // EXPECT keeps every case running after a failure, and the message gives the folder and its
    // unit count.
    for (const auto &c : cases)
        EXPECT_EQ(Check(c.folder), c.verdict) << Narrow(c.folder) << " (" << c.folder.size() << " units)";
}

// The longest folder and the uninstaller's name make the longest path
// Windows starts a program from: one unit more would be 260.
TEST(InstallFolder, LongestFolderLeavesRoomForTheUninstaller)
{
    const std::u16string longest = FolderOfLength(kInstallFolderMaxUnits) + u"\\Uninstall.exe";
    // "\Uninstall.exe" is 14 units, so this holds kInstallFolderMaxUnits at 259 - 14 = 245.
    EXPECT_EQ(longest.size(), 259u);
    // The folder check's limit follows the uninstaller's name only while kLongestFileNameUnits is
    // that name's length.
    EXPECT_EQ(kLongestFileNameUnits, static_cast<int32_t>(std::u16string(u"\\Uninstall.exe").size()));
}

TEST(InstallFolder, RootLength)
{
    const struct {
        std::u16string folder;
        int32_t root;
    } cases[] = {
        {u"C:\\Tools", 3},
        {u"C:\\", 3},
        {u"\\\\srv\\sh\\Tools", 9},
        {u"\\\\srv\\sh", 8},
        {u"Tools", 0},
        {u"C:", 0},
    };
    // The expected root is "C:\" (3), or "\\srv\sh" with its following backslash (9) or without
    // one (8); "C:" and "Tools" have no root and give 0.
    for (const auto &c : cases)
        EXPECT_EQ(FolderRootLength(c.folder.data(), static_cast<int32_t>(c.folder.size())), c.root)
            << Narrow(c.folder);
}

}  // namespace
