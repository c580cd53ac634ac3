/*
 * Checks a folder of Markdown pages and returns one line per problem found. It lists the folder's
 * .md files, then scans each page for links and pictures and reports any target that leaves the
 * folder or is not there. The links made from index.md and the pictures shown are collected during
 * that scan and read only after every page has been scanned. Those two sets then find the pages
 * that index.md does not link and the files in bilder that no page shows.
 */
#include "GuideCheck.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace vx::test {

namespace fs = std::filesystem;

std::vector<std::string> GuideProblems(const fs::path& folder) {
    std::vector<std::string> problems;
    std::set<std::string> pages;
    std::set<std::string> linkedFromFirst;
    std::set<std::string> shown;
    // Only the top level of the folder counts, so a page in a subfolder is never a page here.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".md")
            pages.insert(entry.path().filename().string());
    }
    if (!pages.count("index.md"))
        problems.push_back("no first page index.md");

    // Group 1 holds "!" for a picture and is empty for a link; group 2 is the target, which may
    // hold no blank, so a target followed by a title such as (a.png "t") does not match at all.
    static const std::regex kLink(R"((!?)\[[^\]]*\]\(([^)\s]*)\))");
    for (const std::string& page : pages) {
        std::ifstream in(folder / page, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string markdown = text.str();
        for (std::sregex_iterator it(markdown.begin(), markdown.end(), kLink), end; it != end;
             ++it) {
            const bool picture = !(*it)[1].str().empty();
            std::string target = (*it)[2].str();
            // Web and mail targets are skipped. The rest is cut at '#', so "index.md#oben" counts
            // as index.md and a bare "#oben" is ignored.
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
                continue;
            target = target.substr(0, target.find('#'));
            if (target.empty())
                continue;
            const std::string what = page + (picture ? ": picture " : ": link to ") + target;
            const fs::path path(target);
            // Any "..", even one inside a file name, or any backslash is reported as leaving the
            // folder before the file is looked for.
            if (path.is_absolute() || target.find("..") != std::string::npos ||
                target.find('\\') != std::string::npos) {
                problems.push_back(what + " leaves the guide's folder");
                continue;
            }
            if (!fs::is_regular_file(folder / path)) {
                problems.push_back(what + " is missing");
                continue;
            }
            // Normalised paths let "./01-gut.md" match the page name "01-gut.md". Only links from
            // index.md make a page reachable; links between other pages do not.
            if (picture)
                shown.insert(path.lexically_normal().generic_string());
            else if (page == "index.md")
                linkedFromFirst.insert(path.lexically_normal().generic_string());
        }
    }
    for (const std::string& page : pages) {
        if (page != "index.md" && !linkedFromFirst.count(page))
            problems.push_back(page + " is not linked from index.md");
    }
    // Only the top level of bilder is listed, and a folder without bilder gives no problem here.
    if (fs::is_directory(folder / "bilder")) {
        for (const auto& entry : fs::directory_iterator(folder / "bilder")) {
            const std::string picture = "bilder/" + entry.path().filename().string();
            if (!shown.count(picture))
                problems.push_back(picture + " is shown by no page");
        }
    }
    return problems;
}

} // namespace vx::test
