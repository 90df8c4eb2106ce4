/*
 * Checks that the registry names absent services, refuses to start or serve without them, and
 * gives back the previous service after a temporary swap. An environment installs the test set
 * before the first test; tests that change it do so through ScopedService, so the change ends with
 * the scope.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/services/Service.h"
#include "support/TestServices.h"

namespace mk {
namespace {

// Every test of this binary starts from the test set of services.
class TestServicesEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { TestServices::Install(); }
};
// GoogleTest takes ownership of the environment, hence the bare new. As a namespace-scope constant
// it is registered before main runs the tests.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestServicesEnvironment);

struct CountingMissions final : DailyMissionsService {
  int added = 0;
  void ReSetDailyMissions() override {}
  // Sums the values instead of counting calls, so a single call with value 2 leaves added at 2.
  void OnAddDailyMissionsDataValue(int, int value) override { added += value; }
};

TEST(ServiceRegistryTest, TheTestBinaryStartsWithEveryServiceRegistered) {
  EXPECT_TRUE(ServiceRegistry::Missing().empty());
  EXPECT_NO_THROW(ServiceRegistry::RequireAll());
}

TEST(ServiceRegistryTest, AMissingServiceIsNamedAtStartAndThrowsWhenAskedFor) {
  ScopedService<AdsService> noAds(nullptr);
  ScopedService<DailyMissionsService> noMissions(nullptr);
  const auto missing = ServiceRegistry::Missing();
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0], AdsService::kServiceName);
  EXPECT_EQ(missing[1], DailyMissionsService::kServiceName);
  try {
    ServiceRegistry::RequireAll();
    ADD_FAILURE() << "a start with missing services must fail";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("AdsService (monetization)"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("DailyMissionsService (progression)"), std::string::npos)
        << e.what();
  }
  EXPECT_THROW(Service<AdsService>::Get(), std::logic_error);
  // A feature that calls a missing service fails loudly instead of doing nothing.
  EXPECT_THROW(Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(3, 1), std::logic_error);
}

TEST(ServiceRegistryTest, AScopedServiceReplacesAndThenRestoresTheRegisteredOne) {
  DailyMissionsService* before = &Service<DailyMissionsService>::Get();
  {
    CountingMissions counting;
    // Declared after counting, so it is destroyed first and the registry lets go of the pointer
    // before the object dies.
    ScopedService<DailyMissionsService> scoped(&counting);
    Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(6, 2);
    EXPECT_EQ(counting.added, 2);
  }
  EXPECT_EQ(&Service<DailyMissionsService>::Get(), before);
}

}  // namespace
}  // namespace mk
