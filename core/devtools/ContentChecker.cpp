#include "core/devtools/ContentChecker.h"

#include "core/devtools/ContentCheckContext.h"

namespace mk {

std::vector<ContentProblem> FindContentProblems(const std::filesystem::path& dataDir) {
  content::ContentCheckContext ctx(dataDir);
  // The item checks build the item index the other groups look ids up in.
  content::CheckItemTables(ctx);
  content::CheckBoardTables(ctx);
  content::CheckProgressionTables(ctx);
  content::CheckDailyTables(ctx);
  content::CheckStoreTables(ctx);
  content::CheckRecordTables(ctx);
  content::CheckEventTables(ctx);
  content::CheckTexts(ctx);
  return ctx.Problems();
}

int CheckContent(const std::filesystem::path& dataDir, std::ostream& out) {
  auto problems = FindContentProblems(dataDir);
  for (const auto& p : problems) out << p.table << " " << p.path << ": " << p.message << "\n";
  return static_cast<int>(problems.size());
}

}  // namespace mk
