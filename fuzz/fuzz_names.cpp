// The Linux lookup of a name or a pattern on a small tree of real entries,
// against a matcher written here from the rules the README gives: "*" any
// run of characters, "?" one character (a UTF-8 sequence, or a byte that
// is not part of one), neither matching a leading dot unless the pattern's
// component starts with one, "." and ".." never matched, names tried in
// byte order directory by directory, the first match taken.  Any
// difference aborts with the case printed.
//
// Input: one byte of settings (bit 0: the pattern is looked up relative to
// the tree, from inside it), then fields separated by NUL bytes: the
// pattern, and then the entries of the tree, each a path of up to three
// names (a path ending in "/" is a directory, any other a file; the
// directories on the way are made too).
//
// The tree is made in a folder of its own (on tmpfs where there is one),
// four levels below the target's own folder, so that a pattern that climbs
// with ".." stays among entries the reference knows.  Each entry's
// last-write time is its number in the tree, which tells which entry the
// lookup found.
#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

const size_t kMaxEntries = 24;      // paths given for the tree
const size_t kMaxPatternSlashes = 3;  // up to three levels, and a "/" after them
const int64_t kFirstTime = 1000000;  // the last-write time of entry 0

// An entry of the tree as the reference knows it.
struct Node {
    std::string name;
    bool dir;
    int parent;                 // -1 above the top
    std::vector<int> children;  // in the order made
};

struct Tree {
    std::string base;           // the target's own folder, made once
    std::vector<Node> nodes;    // 0 is base, 3 its great-grandchild, the top of the tree
    std::vector<int> made;      // the entries made for this input, in the order made
};

Tree g_tree;  // one per process: the folder is made once

std::string PathOf(int node)
{
    if (node == 0)
        return g_tree.base;
    return PathOf(g_tree.nodes[(size_t)node].parent) + "/" + g_tree.nodes[(size_t)node].name;
}

int AddNode(int parent, const std::string &name, bool dir)
{
    g_tree.nodes.push_back({name, dir, parent, {}});
    const int n = (int)g_tree.nodes.size() - 1;
    g_tree.nodes[(size_t)parent].children.push_back(n);
    return n;
}

int ChildNamed(int parent, const std::string &name)
{
    for (int c : g_tree.nodes[(size_t)parent].children) {
        if (g_tree.nodes[(size_t)c].name == name)
            return c;
    }
    return -1;
}

void SetTime(int node)
{
    const struct timespec times[2] = {{kFirstTime + node, 0}, {kFirstTime + node, 0}};
    if (utimensat(AT_FDCWD, PathOf(node).c_str(), times, 0) != 0) {
        fprintf(stderr, "cannot set the time of %s: %s\n", PathOf(node).c_str(), strerror(errno));
        abort();
    }
}

void RemoveBase();

// The target's folder and the three levels down to the top of the tree:
// base/p/q/r.
void MakeBase()
{
    if (!g_tree.base.empty())
        return;
    const char *shm = "/dev/shm";
    struct stat st;
    const char *tmp = getenv("TMPDIR");
    std::string where = stat(shm, &st) == 0 && S_ISDIR(st.st_mode) ? shm : tmp ? tmp : "/tmp";
    std::string templ = where + "/fuzz_names.XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        perror("mkdtemp");
        abort();
    }
    g_tree.base = buf.data();
    atexit(RemoveBase);
    g_tree.nodes.push_back({"", true, -1, {}});
    int parent = 0;
    for (const char *name : {"p", "q", "r"}) {
        parent = AddNode(parent, name, true);
        if (mkdir(PathOf(parent).c_str(), 0700) != 0) {
            perror("mkdir");
            abort();
        }
    }
}

const int kTop = 3;  // r, the node under which each input's tree goes

// Makes the entry, as a file or a directory; false when the system would
// not (a name too long, or one that is there already).
bool MakeEntry(int parent, const std::string &name, bool dir, int *node)
{
    const std::string path = PathOf(parent) + "/" + name;
    if (dir) {
        if (mkdir(path.c_str(), 0700) != 0)
            return false;
    } else {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;
        close(fd);
    }
    *node = AddNode(parent, name, dir);
    g_tree.made.push_back(*node);
    return true;
}

// The entry's path, name by name, made where it is not there yet.
void MakePath(int top, const std::string &spec)
{
    std::vector<std::string> names;
    size_t from = 0;
    for (;;) {
        const size_t slash = spec.find('/', from);
        names.push_back(spec.substr(from, slash == std::string::npos ? slash : slash - from));
        if (slash == std::string::npos || names.size() == 3)
            break;
        from = slash + 1;
    }
    // "a/b/" is the directory b; "a/b" the file b.
    const bool last_is_dir = names.back().empty() && names.size() > 1;
    if (last_is_dir)
        names.pop_back();
    int parent = top;
    for (size_t i = 0; i < names.size(); i++) {
        const std::string &name = names[i];
        if (name.empty() || name == "." || name == "..")
            return;
        const bool dir = i + 1 < names.size() || last_is_dir;
        const int existing = ChildNamed(parent, name);
        if (existing >= 0) {
            if (!dir || !g_tree.nodes[(size_t)existing].dir)
                return;
            parent = existing;
            continue;
        }
        if (!MakeEntry(parent, name, dir, &parent))
            return;
    }
}

void RemoveTree()
{
    for (size_t i = g_tree.made.size(); i-- > 0;) {
        const int node = g_tree.made[i];
        const std::string path = PathOf(node);
        if ((g_tree.nodes[(size_t)node].dir ? rmdir(path.c_str()) : unlink(path.c_str())) != 0) {
            fprintf(stderr, "cannot remove %s: %s\n", path.c_str(), strerror(errno));
            abort();
        }
    }
    g_tree.made.clear();
    g_tree.nodes.resize(kTop + 1);
    g_tree.nodes[kTop].children.clear();
}

// ---- the reference ----------------------------------------------------------

// The length of the UTF-8 sequence at s[0..n): 2 to 4 for a whole sequence
// of a code point up to U+10FFFF that is not a surrogate, in its shortest
// form; 1 for an ASCII byte and for a byte that begins no such sequence.
size_t CharLength(const unsigned char *s, size_t n)
{
    size_t len;
    uint32_t cp;
    if (s[0] < 0x80)
        return 1;
    if ((s[0] & 0xE0) == 0xC0) {
        len = 2;
        cp = s[0] & 0x1F;
    } else if ((s[0] & 0xF0) == 0xE0) {
        len = 3;
        cp = s[0] & 0x0F;
    } else if ((s[0] & 0xF8) == 0xF0) {
        len = 4;
        cp = s[0] & 0x07;
    } else {
        return 1;
    }
    if (len > n)
        return 1;
    for (size_t i = 1; i < len; i++) {
        if ((s[i] & 0xC0) != 0x80)
            return 1;
        cp = cp << 6 | (s[i] & 0x3F);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 1;
    return len;
}

// The text cut into characters.
std::vector<std::string> Characters(const std::string &text)
{
    std::vector<std::string> chars;
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text.data());
    for (size_t at = 0; at < text.size();) {
        const size_t len = CharLength(s + at, text.size() - at);
        chars.push_back(text.substr(at, len));
        at += len;
    }
    return chars;
}

// Whether the characters of the name from n on match those of the pattern
// from p on: "*" any run of them, "?" one, any other character itself.
// Known answers are kept in memo (0 unknown, 1 no, 2 yes).
bool Matches(const std::vector<std::string> &pat, size_t p, const std::vector<std::string> &name,
             size_t n, std::vector<char> &memo)
{
    char &known = memo[p * (name.size() + 1) + n];
    if (known)
        return known == 2;
    bool yes;
    if (p == pat.size())
        yes = n == name.size();
    else if (pat[p] == "*")
        yes = Matches(pat, p + 1, name, n, memo) ||
              (n < name.size() && Matches(pat, p, name, n + 1, memo));
    else if (n == name.size())
        yes = false;
    else if (pat[p] == "?")
        yes = Matches(pat, p + 1, name, n + 1, memo);
    else
        yes = pat[p] == name[n] && Matches(pat, p + 1, name, n + 1, memo);
    known = yes ? 2 : 1;
    return yes;
}

bool NameMatches(const std::string &pattern, const std::string &name)
{
    if (name == "." || name == "..")
        return false;
    if (!name.empty() && name[0] == '.' && (pattern.empty() || pattern[0] != '.'))
        return false;
    const std::vector<std::string> pat = Characters(pattern), chars = Characters(name);
    std::vector<char> memo((pat.size() + 1) * (chars.size() + 1), 0);
    return Matches(pat, 0, chars, 0, memo);
}

bool IsWild(const std::string &component)
{
    return component.find_first_of("*?") != std::string::npos;
}

bool ByteOrder(int a, int b)
{
    const std::string &x = g_tree.nodes[(size_t)a].name, &y = g_tree.nodes[(size_t)b].name;
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char c, char d) { return (unsigned char)c < (unsigned char)d; });
}

// The first entry that the components from k on lead to from node, or -1.
// A component after an entry needs it to be a directory ("" stays where it
// is, as in "a//b" or a trailing "/").
int FirstMatch(const std::vector<std::string> &comps, size_t k, int node)
{
    if (k == comps.size())
        return node;
    if (!g_tree.nodes[(size_t)node].dir)
        return -1;
    const std::string &c = comps[k];
    if (c.empty() || c == ".")
        return FirstMatch(comps, k + 1, node);
    if (c == "..") {
        // Four levels at most, from t: base at the highest.
        return FirstMatch(comps, k + 1, g_tree.nodes[(size_t)node].parent);
    }
    if (!IsWild(c)) {
        const int child = ChildNamed(node, c);
        return child < 0 ? -1 : FirstMatch(comps, k + 1, child);
    }
    std::vector<int> candidates;
    for (int child : g_tree.nodes[(size_t)node].children) {
        if (NameMatches(c, g_tree.nodes[(size_t)child].name))
            candidates.push_back(child);
    }
    std::sort(candidates.begin(), candidates.end(), ByteOrder);
    for (int child : candidates) {
        const int found = FirstMatch(comps, k + 1, child);
        if (found >= 0)
            return found;
    }
    return -1;
}

std::string Printable(const std::string &s)
{
    std::string out;
    for (unsigned char c : s) {
        char buf[8];
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out += (char)c;
        else {
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

std::string Describe(int node)
{
    return node < 0 ? "nothing" : "\"" + Printable(PathOf(node)) + "\"";
}

// The target's folder away: at the end of the run, and before it aborts.
void RemoveBase()
{
    if (g_tree.base.empty())
        return;
    RemoveTree();
    for (int n = kTop; n >= 0; n--)
        rmdir(PathOf(n).c_str());
    g_tree.base.clear();
}

[[noreturn]] void Differ(const std::string &pattern, const char *what, int expected)
{
    fprintf(stderr, "fuzz_names: the lookup of \"%s\" %s; the rules give %s\n",
            Printable(pattern).c_str(), what, Describe(expected).c_str());
    fprintf(stderr, "the tree (%s):\n", Printable(PathOf(kTop)).c_str());
    for (size_t n = kTop + 1; n < g_tree.nodes.size(); n++)
        fprintf(stderr, "  %s%s\n", Printable(PathOf((int)n).substr(PathOf(kTop).size() + 1)).c_str(),
                g_tree.nodes[n].dir ? "/" : "");
    RemoveBase();
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool relative = data[0] & 1;
    std::vector<std::string> fields(1);
    for (size_t i = 1; i < size; i++) {
        if (data[i] == 0)
            fields.emplace_back();
        else
            fields.back() += (char)data[i];
    }
    // The pattern: no "/" before it (it stays in the tree), up to three
    // levels and a "/" after them.
    std::string pattern = fields[0];
    pattern.erase(0, pattern.find_first_not_of('/'));
    for (size_t at = 0, slashes = 0; at < pattern.size(); at++) {
        if (pattern[at] == '/' && ++slashes > kMaxPatternSlashes) {
            pattern.resize(at);
            break;
        }
    }

    MakeBase();
    int top;
    if (!MakeEntry(kTop, "t", true, &top)) {
        perror("the tree's top");
        abort();
    }
    for (size_t f = 1; f < fields.size() && f <= kMaxEntries; f++)
        MakePath(top, fields[f]);
    // Times last: making an entry changes its directory's time.
    for (int n = 0; n < (int)g_tree.nodes.size(); n++)
        SetTime(n);

    std::vector<std::string> comps;
    for (size_t from = 0;;) {
        const size_t slash = pattern.find('/', from);
        comps.push_back(pattern.substr(from, slash == std::string::npos ? slash : slash - from));
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    const int expected = FirstMatch(comps, 0, top);

    // An empty path names nothing; from inside the tree "." is its top.
    std::string path = relative && pattern.empty() ? "." : pattern;
    if (relative) {
        if (chdir(PathOf(top).c_str()) != 0) {
            perror("chdir");
            abort();
        }
    } else {
        path = PathOf(top) + "/" + pattern;
    }
    PlatFindData found = {};
    const PlatLookup result = PlatFindFirst(path.c_str(), &found);
    if (relative && chdir("/") != 0)
        abort();

    char what[200];
    if (result == kPlatLookupFailed) {
        snprintf(what, sizeof what, "failed (%s)", found.failure);
        Differ(path, what, expected);
    }
    if (result == kPlatNotFound && expected >= 0)
        Differ(path, "found nothing", expected);
    if (result == kPlatFound) {
        const int64_t node = found.write_time - kFirstTime;
        if (expected < 0 || node != expected) {
            snprintf(what, sizeof what, "found %s",
                     node >= 0 && node < (int64_t)g_tree.nodes.size() ? Describe((int)node).c_str()
                                                                       : "an entry not in the tree");
            Differ(path, what, expected);
        }
    }
    RemoveTree();
    return 0;
}
