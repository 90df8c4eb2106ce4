/*
 * Runs the registered table checks over one shared context and returns or prints the problems they
 * leave there. The item check goes first, the text checks last.
 */
#include "core/devtools/ContentChecker.h"

#include "core/devtools/ContentCheckContext.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"

namespace mk {

std::vector<ContentProblem> FindContentProblems(const std::filesystem::path& dataDir,
                                                const TableRegistry& registry) {
  content::ContentCheckContext ctx(dataDir);
  // The item checks build the item index the other checks look ids up in.
  const auto* items = registry.Find(TableKeys::Item_Data);
  if (items && items->entry.check) items->entry.check(ctx);
  for (const auto& registered : registry.Entries()) {
    // Comparing addresses skips the item check, which has already run. A second run would find
    // every id already in the index and report each one as listed twice. A table registered
    // without a check is passed over.
    if (&registered != items && registered.entry.check) registered.entry.check(ctx);
  }
  content::CheckTexts(ctx);
  content::CheckTranslations(ctx);
  return ctx.Problems();
}

std::vector<ContentProblem> FindContentProblems(const std::filesystem::path& dataDir) {
  return FindContentProblems(dataDir, TableRegistry::Game());
}

int CheckContent(const std::filesystem::path& dataDir, std::ostream& out) {
  auto problems = FindContentProblems(dataDir);
  for (const auto& p : problems) out << p.table << " " << p.path << ": " << p.message << "\n";
  return static_cast<int>(problems.size());
}

}  // namespace mk
