// The install folder on a Path value and off it again, unit for unit.
#include "installer/path_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A system of the tests' own: three variables, and case folded in ASCII and
// for one accented letter.
int32_t Expand(const char16_t *text, int32_t length, char16_t *out, int32_t size)
{
    const struct {
        std::u16string name;
        std::u16string value;
    } variables[] = {
        {u"%SystemRoot%", u"C:\\Windows"},
        {u"%USERPROFILE%", u"C:\\Users\\me"},
        {u"%LOCALAPPDATA%", u"C:\\Users\\me\\AppData\\Local"},
    };
    std::u16string s(text, static_cast<size_t>(length));
    for (const auto &v : variables) {
        for (size_t at = s.find(v.name); at != std::u16string::npos; at = s.find(v.name, at + v.value.size()))
            s.replace(at, v.name.size(), v.value);
    }
    if (s.size() > static_cast<size_t>(size))
        return -1;
    s.copy(out, s.size());
    return static_cast<int32_t>(s.size());
}

char16_t Fold(char16_t unit)
{
    if (unit >= u'a' && unit <= u'z')
        return static_cast<char16_t>(unit - u'a' + u'A');
    return unit == u'\u00e9' ? u'\u00c9' : unit;
}

const PathNameRules kRules = {Expand, Fold};

const std::u16string kDir = u"C:\\Users\\me\\AppData\\Local\\Programs\\Pairvex";

// AddPathEntry: the value after, or the value as it was when the folder is
// there already or the value would be too long.
std::u16string Add(const std::u16string &value, PathAddResult *result, const std::u16string &dir = kDir)
{
    static char16_t out[kPathMaxUnits];
    int32_t out_length = -1;
    *result = AddPathEntry(value.data(), static_cast<int32_t>(value.size()), dir.data(),
                           static_cast<int32_t>(dir.size()), kRules, out, &out_length);
    if (*result != kPathAdded)
        return value;
    return std::u16string(out, static_cast<size_t>(out_length));
}

// RemovePathEntry: the value after; as it was when the entry is absent.
std::u16string Remove(const std::u16string &value, const std::u16string &entry, bool *found)
{
    static char16_t out[kPathMaxUnits];
    int32_t out_length = -1;
    *found = RemovePathEntry(value.data(), static_cast<int32_t>(value.size()), entry.data(),
                             static_cast<int32_t>(entry.size()), out, &out_length);
    if (!*found)
        return value;
    return std::u16string(out, static_cast<size_t>(out_length));
}

std::string Narrow(const std::u16string &s)
{
    std::string n;
    for (char16_t c : s)
        n += c < 0x80 ? static_cast<char>(c) : '?';
    return n.size() > 120 ? n.substr(0, 60) + "..." + n.substr(n.size() - 60) : n;
}

// N units of entries with references, ending as end says.
std::u16string LongValue(size_t n, char16_t end = u'x')
{
    std::u16string s;
    for (int i = 0; s.size() < n; i++) {
        const std::u16string k(1, static_cast<char16_t>(u'a' + i % 26));
        s += u"%SystemRoot%\\Tools\\Set" + k + u";%USERPROFILE%\\bin\\" + k + u";C:\\Program Files\\Kit " + k +
             u"\\bin;";
    }
    s.resize(n);
    s.back() = end;
    return s;
}

// Each value, added to and then taken from, is itself again; a value that
// names the folder is left alone.
TEST(PathEdit, AddThenRemoveGivesTheValueBack)
{
    const struct {
        const char *what;
        std::u16string value;
        std::u16string added;  // the value with the folder; empty: the folder is there already
    } cases[] = {
        {"no value", u"", kDir},
        {"one entry", u"C:\\A", u"C:\\A;" + kDir},
        {"a separator at the end", u"C:\\A;", u"C:\\A;" + kDir + u";"},
        {"empty entries", u";;C:\\Tools;;", u";;C:\\Tools;;" + kDir + u";"},
        {"a lone separator", u";", u";" + kDir + u";"},
        {"references", u"%SystemRoot%\\system32;%USERPROFILE%\\bin", u"%SystemRoot%\\system32;%USERPROFILE%\\bin;" + kDir},
        {"not ASCII", u"C:\\\u00e9t\u00e9;D:\\\u5831", u"C:\\\u00e9t\u00e9;D:\\\u5831;" + kDir},
        {"a longer folder's start", u"C:\\Users\\me\\AppData\\Local\\Programs\\Pairvex2",
         u"C:\\Users\\me\\AppData\\Local\\Programs\\Pairvex2;" + kDir},
        {"the folder's parent", u"C:\\Users\\me\\AppData\\Local\\Programs", u"C:\\Users\\me\\AppData\\Local\\Programs;" + kDir},
        {"an unknown reference", u"%NOWHERE%\\Pairvex", u"%NOWHERE%\\Pairvex;" + kDir},
        {"the folder as written", kDir, u""},
        {"the folder first", kDir + u";C:\\A", u""},
        {"the folder last, after an empty entry", u"C:\\A;;" + kDir, u""},
        {"in another case", u"C:\\A;c:\\USERS\\ME\\appdata\\local\\programs\\pairvex", u""},
        {"with a final backslash", u"C:\\A;" + kDir + u"\\", u""},
        {"as a reference", u"C:\\A;%LOCALAPPDATA%\\Programs\\Pairvex;C:\\B", u""},
        {"as a reference, in quotes", u"\"%USERPROFILE%\\AppData\\Local\\Programs\\Pairvex\";C:\\A", u""},
        {"in quotes", u"\"" + kDir + u"\";C:\\A", u""},
        {"1024 units, the folder first", kDir + u";" + LongValue(1024 - kDir.size() - 1), u""},
        {"32000 units, the folder last", LongValue(32000 - kDir.size() - 1, u';') + kDir, u""},
    };
    for (const auto &c : cases) {
        PathAddResult result;
        const std::u16string after = Add(c.value, &result);
        if (c.added.empty()) {
            EXPECT_EQ(result, kPathPresent) << c.what;
            continue;
        }
        ASSERT_EQ(result, kPathAdded) << c.what;
        EXPECT_EQ(after, c.added) << c.what << ": " << Narrow(after);
        bool found;
        EXPECT_EQ(Remove(after, kDir, &found), c.value) << c.what;
        EXPECT_TRUE(found) << c.what;
    }
}

// Values of every length the registry holds: the folder added after them
// and taken away again, unit for unit; too long, left alone.
TEST(PathEdit, LongValuesKeptUnitForUnit)
{
    const int32_t room = kPathMaxUnits - static_cast<int32_t>(kDir.size()) - 1;
    const struct {
        size_t length;
        char16_t end;
        PathAddResult result;
    } cases[] = {
        {1023, u'x', kPathAdded}, {1024, u'x', kPathAdded}, {1024, u';', kPathAdded},
        {2047, u'x', kPathAdded}, {2048, u';', kPathAdded}, {4096, u'x', kPathAdded},
        {4096, u';', kPathAdded}, {32000, u'x', kPathAdded}, {32000, u';', kPathAdded},
        // The longest the folder and a separator still fit after, and one more.
        {static_cast<size_t>(room), u'x', kPathAdded},
        {static_cast<size_t>(room) + 1, u'x', kPathTooLong},
        {static_cast<size_t>(room), u';', kPathAdded},
        {static_cast<size_t>(room) + 1, u';', kPathTooLong},
        {static_cast<size_t>(kPathMaxUnits), u'x', kPathTooLong},
        {static_cast<size_t>(kPathMaxUnits) + 1, u'x', kPathTooLong},
    };
    for (const auto &c : cases) {
        const std::u16string value = LongValue(c.length, c.end);
        PathAddResult result;
        const std::u16string after = Add(value, &result);
        ASSERT_EQ(result, c.result) << c.length << " ending " << static_cast<char>(c.end);
        if (result != kPathAdded)
            continue;
        EXPECT_LE(after.size(), static_cast<size_t>(kPathMaxUnits));
        if (c.end == u';')
            EXPECT_EQ(after, value + kDir + u";") << c.length;
        else
            EXPECT_EQ(after, value + u";" + kDir) << c.length;
        bool found;
        EXPECT_EQ(Remove(after, kDir, &found), value) << c.length;
        // With the folder there, it is present, whatever the length.
        EXPECT_EQ(Add(after, &result), after);
        EXPECT_EQ(result, kPathPresent) << c.length;
    }
}

// A value of exactly the longest length: one that holds the folder is
// "present" and gives up its entry; one that does not cannot take it; one
// unit less than the folder needs cannot either.
TEST(PathEdit, ValuesOfTheLongestLength)
{
    const size_t max = static_cast<size_t>(kPathMaxUnits);
    const std::u16string head = LongValue(max - kDir.size() - 1);
    const std::u16string with_folder = head + u";" + kDir;
    ASSERT_EQ(with_folder.size(), max);
    PathAddResult result;
    EXPECT_EQ(Add(with_folder, &result), with_folder);
    EXPECT_EQ(result, kPathPresent);
    bool found;
    EXPECT_EQ(Remove(with_folder, kDir, &found), head);
    EXPECT_TRUE(found);
    const std::u16string folder_first = kDir + u";" + head;
    EXPECT_EQ(Remove(folder_first, kDir, &found), head);
    EXPECT_TRUE(found);
    const std::u16string without = LongValue(max);
    EXPECT_EQ(Add(without, &result), without);
    EXPECT_EQ(result, kPathTooLong);
    // The folder and its separator after head less one unit fill the value.
    const std::u16string fits = LongValue(max - kDir.size() - 1);
    EXPECT_EQ(Add(fits, &result).size(), max);
    EXPECT_EQ(result, kPathAdded);
}

// Removing takes exactly the entry recorded: unit for unit, nothing that only
// names the same folder, and the last of equal ones.
TEST(PathEdit, RemovesExactlyTheRecordedEntry)
{
    const struct {
        const char *what;
        std::u16string value;
        std::u16string entry;
        bool found;
        std::u16string after;
    } cases[] = {
        {"alone", u"C:\\Tools", u"C:\\Tools", true, u""},
        {"alone, a separator after it", u"C:\\Tools;", u"C:\\Tools", true, u""},
        {"first", u"C:\\Tools;C:\\A", u"C:\\Tools", true, u"C:\\A"},
        {"between", u"C:\\A;C:\\Tools;C:\\B", u"C:\\Tools", true, u"C:\\A;C:\\B"},
        {"last", u"C:\\A;C:\\Tools", u"C:\\Tools", true, u"C:\\A"},
        {"last, a separator after it", u"C:\\A;C:\\Tools;", u"C:\\Tools", true, u"C:\\A;"},
        {"after an empty entry", u"C:\\A;;C:\\Tools", u"C:\\Tools", true, u"C:\\A;"},
        {"the last of two", u"C:\\Tools;C:\\A;C:\\Tools;C:\\B", u"C:\\Tools", true, u"C:\\Tools;C:\\A;C:\\B"},
        {"absent", u"C:\\A;C:\\B", u"C:\\Tools", false, u"C:\\A;C:\\B"},
        {"empty value", u"", u"C:\\Tools", false, u""},
        {"in another case", u"C:\\A;c:\\tools", u"C:\\Tools", false, u"C:\\A;c:\\tools"},
        {"with a final backslash", u"C:\\A;C:\\Tools\\", u"C:\\Tools", false, u"C:\\A;C:\\Tools\\"},
        {"as a reference", u"%SystemRoot%;C:\\B", u"C:\\Windows", false, u"%SystemRoot%;C:\\B"},
        {"in quotes", u"\"C:\\Tools\";C:\\B", u"C:\\Tools", false, u"\"C:\\Tools\";C:\\B"},
        {"a longer entry", u"C:\\Tools2;C:\\Tool", u"C:\\Tools", false, u"C:\\Tools2;C:\\Tool"},
        {"no entry to remove", u"C:\\A;;C:\\B", u"", false, u"C:\\A;;C:\\B"},
    };
    for (const auto &c : cases) {
        bool found;
        EXPECT_EQ(Remove(c.value, c.entry, &found), c.after) << c.what;
        EXPECT_EQ(found, c.found) << c.what;
    }
}

// Whether an entry names the folder, entry by entry.
TEST(PathEdit, EntryNamesFolder)
{
    const struct {
        std::u16string entry;
        std::u16string folder;
        bool names;
    } cases[] = {
        {u"C:\\Tools", u"C:\\Tools", true},
        {u"C:\\TOOLS\\\\", u"c:\\tools", true},
        {u"C:\\Tools", u"C:\\Tools\\", true},
        {u"\"C:\\Tools\"", u"C:\\Tools", true},
        {u"\"C:\\Tools", u"C:\\Tools", false},
        {u"\"\"", u"C:\\Tools", false},
        {u"", u"C:\\Tools", false},
        {u"\\", u"\\", false},
        {u"C:\\\u00c9t\u00e9", u"c:\\\u00e9T\u00c9", true},
        {u"%SystemRoot%\\Tools", u"C:\\Windows\\Tools", true},
        {u"%SystemRoot%\\Tools", u"%SystemRoot%\\Tools2", false},
        {u"C:\\Tool", u"C:\\Tools", false},
        {u"C:\\Toolz", u"C:\\Tools", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PathEntryNamesFolder(c.entry.data(), static_cast<int32_t>(c.entry.size()), c.folder.data(),
                                       static_cast<int32_t>(c.folder.size()), kRules),
                  c.names)
            << Narrow(c.entry) << " / " << Narrow(c.folder);
    }
}

TEST(PathEdit, EntryLength)
{
    const struct {
        std::u16string folder;
        int32_t length;
    } cases[] = {
        {u"C:\\Program Files\\Pairvex\\", 24},
        {u"C:\\Tools", 8},
        {u"C:\\", 3},
        {u"\\", 1},
        {u"", 0},
        {u"C:\\A\\\\", 5},
        {u"\\\\server\\share\\", 14},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PathEntryLength(c.folder.data(), static_cast<int32_t>(c.folder.size())), c.length)
            << Narrow(c.folder);
}

}  // namespace
