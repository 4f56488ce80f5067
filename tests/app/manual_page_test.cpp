// The manual page (packaging/celes.1) against what the program itself says it takes: every verb of
// `celes --help` has its entry, and every option each verb's own --help names is in the page.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cli_run.h"

namespace {

// Plain scanning rather than <regex>: GCC 12 warns inside <regex> in the sanitizer build.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || c == '-';
}

// The lower-case word ("a-z" and "-", starting with a letter) at `at`, or empty.
std::string WordAt(const std::string& s, std::size_t at) {
    if (at >= s.size() || !(s[at] >= 'a' && s[at] <= 'z')) return {};
    std::size_t end = at;
    while (end < s.size() && IsWordChar(s[end])) ++end;
    return s.substr(at, end - at);
}

std::string ManualPage() {
    std::ifstream in(std::string(CELES_DATA_SOURCE_DIR) + "/../packaging/celes.1");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's text with the escapes a reader never sees taken out ("\-" is "-").
std::string Plain(std::string page) {
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    return page;
}

// The verbs of `celes --help`: the word after "celes " on each "       celes VERB ..." line.
std::set<std::string> HelpVerbs() {
    const CliRun r = RunCeles("--help");
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<std::string> verbs;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos) continue;
        if (line.compare(at, 7, "usage: ") == 0) at += 7;
        if (line.compare(at, 6, "celes ") != 0) continue;
        if (const std::string verb = WordAt(line, at + 6); !verb.empty()) verbs.insert(verb);
    }
    return verbs;
}

// The verbs the page gives an entry of their own: a ".TP" then ".B verb" in COMMANDS, outside the
// indented option lists.
std::set<std::string> PageVerbs(const std::string& page) {
    std::set<std::string> verbs;
    const std::size_t from = page.find(".SH COMMANDS"), to = page.find(".SH", from + 1);
    std::istringstream in(page.substr(from, to - from));
    int depth = 0;
    bool afterTp = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".RS", 0) == 0) ++depth;
        if (line.rfind(".RE", 0) == 0) --depth;
        if (afterTp && depth == 0 && line.rfind(".B ", 0) == 0) {
            if (const std::string verb = WordAt(line, 3); !verb.empty()) verbs.insert(verb);
        }
        afterTp = line == ".TP";
    }
    return verbs;
}

TEST(ManualPage, HasAnEntryForEveryVerbOfTheHelp) {
    const std::string page = Plain(ManualPage());
    ASSERT_FALSE(page.empty());
    const std::set<std::string> help = HelpVerbs();
    EXPECT_GE(help.size(), 10u);
    EXPECT_EQ(PageVerbs(page), help);
    for (const std::string& verb : help)
        EXPECT_NE(page.find(".B celes " + verb), std::string::npos) << verb << " in the synopsis";
}

TEST(ManualPage, NamesEveryOptionEachVerbsHelpNames) {
    const std::string page = Plain(ManualPage());
    for (const std::string& verb : HelpVerbs()) {
        const CliRun r = RunCeles((verb == "catalog" ? "catalog info" : verb) + " --help");
        EXPECT_EQ(r.status, 0) << verb << ": " << r.err;
        const std::string help = r.out + r.err;
        std::set<std::string> options;
        // "--name": letters and inner dashes, ending in a letter.
        for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
            std::string word = WordAt(help, at + 2);
            while (!word.empty() && word.back() == '-') word.pop_back();
            if (!word.empty()) options.insert("--" + word);
        }
        EXPECT_FALSE(options.empty()) << verb;
        for (const std::string& o : options) EXPECT_NE(page.find(o), std::string::npos) << verb << " " << o;
    }
    // Every form of a mount's port.
    for (const char* form : {"/dev/tty", "COM1:", "tcp:", "indi:"})
        EXPECT_NE(page.find(form), std::string::npos) << form;
}

}  // namespace
