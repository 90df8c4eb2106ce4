// The purchase status overlay's clock: a failure closes 4 s after it showed or
// on a double tap (two presses less than 0.25 s apart), counted in real time.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "monetization/store/IAPTransactionStatus.h"
#include "platform/Application.h"
#include "platform/GameObject.h"

namespace mk {
namespace {

class IAPTransactionStatusTest : public ::testing::Test {
 public:
  IAPTransactionStatusTest() : app_(std::make_unique<engine::Application>()) {
    // The overlay is built once the application exists, and one frame runs before a test starts to
    // press or to count time.
    status_ = IAPTransactionStatus::Build();
    app_->RunFrames(1);
  }
  // Counts 60 frames to a second and rounds, because a product such as 3.9 * 60 may land just
  // under 234 and a plain cast would then drop a frame.
  void Seconds(double s) { app_->RunFrames(static_cast<int>(std::lround(s * 60.0))); }
  bool Shown() const { return status_->panel->activeSelf(); }
  void Fail() { IAPTransactionStatus::ShowStatus(false, &product_, "declined by the test store"); }
  std::string Heading() const { return status_->transactionStatus.Get()->text; }

  std::unique_ptr<engine::Application> app_;
  IAPTransactionStatus* status_ = nullptr;
  PurchasedProduct product_{"com.marigold.kitchen.gems1", "t-1", "", "USD", 0.99};
};

TEST_F(IAPTransactionStatusTest, AFailureClosesItselfAfterFourSeconds) {
  IAPTransactionStatus::OpenTransactionOverlay();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Heading(), "Processing");
  Seconds(10);
  EXPECT_TRUE(Shown()) << "processing waits for the store however long it takes";
  Fail();
  EXPECT_EQ(Heading(), "Failed");
  // 3.9 s is 234 frames and the 0.2 s after it makes 246, so the two checks stand on either side
  // of the 240 frames that make 4 s.
  Seconds(3.9);
  EXPECT_TRUE(Shown());
  Seconds(0.2);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(status_->autoClose);
}

TEST_F(IAPTransactionStatusTest, OnlyTwoPressesCloseTogetherCloseAFailure) {
  struct Case {
    double gap;
    bool closes;
  };
  // The gaps are 6, 12, 18 and 60 frames against a limit of 15 (0.25 s), so the middle two cases
  // stand closest to it on either side.
  for (const Case c : {Case{0.1, true}, Case{0.2, true}, Case{0.3, false}, Case{1.0, false}}) {
    SCOPED_TRACE(c.gap);
    Fail();
    Seconds(0.5);
    status_->OnPress();
    EXPECT_TRUE(Shown()) << "one press is not enough";
    Seconds(c.gap);
    status_->OnPress();
    EXPECT_EQ(Shown(), !c.closes);
    Seconds(5);  // whatever is left closes by itself
    EXPECT_FALSE(Shown());
  }
  IAPTransactionStatus::OpenTransactionOverlay();
  status_->OnPress();
  Seconds(0.1);
  status_->OnPress();
  EXPECT_TRUE(Shown()) << "presses never close a purchase still in progress";
}

TEST_F(IAPTransactionStatusTest, AFailureKeepsItsClockAgainstANewPurchase) {
  // At the last check of this part the failure is 4.1 s old and the new purchase 2.1 s, so a clock
  // restarted by the purchase would still show the overlay.
  Fail();
  Seconds(2);
  IAPTransactionStatus::OpenTransactionOverlay();
  IAPTransactionStatus::ShowStatus(true, &product_, "");
  EXPECT_TRUE(Shown()) << "the new purchase's status waits until the failure closed";
  Seconds(2.1);
  EXPECT_FALSE(Shown()) << "4 s after the failure, not after the new purchase";
  IAPTransactionStatus::OpenTransactionOverlay();
  IAPTransactionStatus::ShowStatus(true, &product_, "");
  EXPECT_FALSE(Shown()) << "a success hides it at once";
}

}  // namespace
}  // namespace mk
