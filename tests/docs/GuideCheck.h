#pragma once
// What a guide folder must hold for the help window and the package: every link between its
// pages and every picture present inside the folder, every page reachable from the first page,
// and no picture that no page shows.

#include <filesystem>
#include <string>
#include <vector>

namespace vx::test {

// One line per problem, naming the page and the link; empty when the folder is whole.
std::vector<std::string> GuideProblems(const std::filesystem::path& folder);

} // namespace vx::test
