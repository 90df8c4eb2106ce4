/*
 * Drives the upload queue for event records against a local test server, with a clock that the
 * tests move by hand. A sent record waits in the queue, a flush posts the queue as one batch, and
 * the reply decides whether those records leave or stay. A stop moves the queue into the data pool
 * under CachedRequestList, and the service reads it back on its first use in the next launch or on
 * a continue. Flushes are at least 15 seconds apart, so a test must advance the clock before it
 * expects another one.
 */
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/VTime.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

using nlohmann::json;
using std::chrono::seconds;

class LogSendServiceTest : public AnalyticsFixture {
 protected:
  // Names are the prefix plus a running index from 0, so SendEvents(3, "new") gives new0, new1 and
  // new2. Tests use the index to tell which records survived.
  static void SendEvents(int count, const std::string& prefix = "e") {
    for (int i = 0; i < count; ++i) VEventLog(prefix + std::to_string(i), std::nullopt, std::nullopt).Send();
  }
  // Ids come back in queue order, so comparing two results shows both that the same records are
  // there and that their order is unchanged.
  static std::vector<std::string> QueuedUuids() {
    std::vector<std::string> ids;
    for (const auto& log : LogSendService::Instance().Queued()) {
      ids.push_back(*static_cast<const BaseVantorLog&>(*log).uuid);
    }
    return ids;
  }
  static std::vector<std::string> Names(const std::vector<json>& records) {
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r["eventName$"]);
    return names;
  }
  // The next flush: 15 s later on the clock.
  bool NextFlush() {
    Advance(seconds(15));
    return RunFlushes();
  }
};

TEST_F(LogSendServiceTest, ABatchIsAnArrayOfEnvelopeTextsEachHoldingTheRecordText) {
  VEventLog("first", std::nullopt, std::nullopt).Send();
  ASSERT_TRUE(RunFlushes());
  const auto requests = server_.Requests(kBatchPath);
  ASSERT_EQ(requests.size(), 1u);
  // rfind with position 0 is a prefix test, which leaves room for a charset after the media type.
  EXPECT_EQ(requests[0].headers.at("Content-Type").rfind("application/json", 0), 0u);
  EXPECT_EQ(requests[0].headers.at("Connection"), "keep-alive");

  const json body = json::parse(requests[0].body);
  ASSERT_TRUE(body.is_array());
  ASSERT_EQ(body.size(), 1u);
  // The JSON is nested as text: the array holds strings, each string parses to an envelope, and
  // the envelope's data member is again a string that parses to the record. Each level therefore
  // needs its own parse.
  const std::string envelopeText = body[0];
  const json envelope = json::parse(envelopeText);
  std::vector<std::string> members;
  for (auto it = envelope.begin(); it != envelope.end(); ++it) members.push_back(it.key());
  // nlohmann sorts on parse; the order is checked on the text itself.
  EXPECT_EQ(envelopeText.find(R"({"clientSendTime":)"), 0u);
  // Finds a key of the envelope in the raw text. Quotes inside the record text are escaped, so a
  // key of the same name in there does not match the pattern.
  const auto at = [&envelopeText](const char* key) {
    return envelopeText.find(std::string("\"") + key + "\":");
  };
  EXPECT_LT(at("clientSendTime"), at("event"));
  EXPECT_LT(at("event"), at("packageName"));
  EXPECT_LT(at("packageName"), at("platform"));
  EXPECT_LT(at("platform"), at("data"));
  EXPECT_LT(at("data"), at("URL"));
  // The envelope carries the time the record was created, not the time of the upload. The two
  // agree here because the clock has not moved since the Send.
  EXPECT_EQ(envelope["clientSendTime"], VTime::CurrentTimeMillis());
  EXPECT_EQ(envelope["event"], "v_sdk_event_data");
  EXPECT_EQ(envelope["packageName"], "com.marigold.kitchen");
  EXPECT_EQ(envelope["platform"], "android");
  EXPECT_EQ(envelope["URL"], server_.Url(kSinglePath));
  const json record = json::parse(envelope["data"].get<std::string>());
  EXPECT_EQ(record["eventName$"], "first");
  EXPECT_TRUE(LogSendService::Instance().Queued().empty());
}

TEST_F(LogSendServiceTest, BatchesComeAtLeastFifteenSecondsApartAndNeverForAnEmptyQueue) {
  // This run uses up the flush that is due at once. The next one is then a full period away, which
  // is what makes the 14 second check below meaningful.
  ASSERT_TRUE(RunFlushes());  // the first run finds nothing
  EXPECT_EQ(server_.Count(kBatchPath), 0u);
  SendEvents(3);
  app_->RunFrames(60);
  Advance(seconds(14));
  app_->RunFrames(60);
  EXPECT_EQ(server_.Count(kBatchPath), 0u);
  EXPECT_EQ(LogSendService::Instance().Queued().size(), 3u);
  // The clock now stands 29 seconds after the first run, 14 plus 15, so the period has passed and
  // the three records go out together.
  ASSERT_TRUE(NextFlush());
  EXPECT_EQ(server_.Count(kBatchPath), 1u);
  EXPECT_EQ(BatchRecords().size(), 3u);
  ASSERT_TRUE(NextFlush());
  ASSERT_TRUE(NextFlush());
  // The two further runs found an empty queue, so the count stays at one.
  EXPECT_EQ(server_.Count(kBatchPath), 1u);
}

TEST_F(LogSendServiceTest, AFailedBatchComesBackWithTheSameRecordsUntilOneSucceeds) {
  struct Case {
    const char* name;
    IngestServer::Reply reply;
    bool kept;
  };
  // A failing status or an empty body keeps the batch. A 200 with some text in it removes the
  // batch, even if the text is not JSON or reports failed records, so such records are not sent
  // twice.
  const std::vector<Case> cases = {
      {"server error", {500, "boom"}, true},
      {"empty success", {200, ""}, true},
      {"not found", {404, "{}"}, true},
      {"success with errors", {200, R"({"successCount":0,"failCount":1,"errors":[]})"}, false},
      {"unexpected success text", {200, "ok"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.SetReply(kBatchPath, c.reply);
    const auto before = server_.Count(kBatchPath);
    SendEvents(2, c.name);
    const auto ids = QueuedUuids();
    ASSERT_TRUE(NextFlush());
    // The second flush tells the outcomes apart: a kept batch is posted again, making two
    // requests, while a removed one leaves nothing to post, making one.
    ASSERT_TRUE(NextFlush());
    const auto records = BatchRecords();
    const auto sentAgain = server_.Count(kBatchPath) - before;
    if (c.kept) {
      EXPECT_EQ(sentAgain, 2u);
      EXPECT_EQ(QueuedUuids(), ids);
      // BatchRecords gathers the records of all batches so far, so the last two are those of the
      // repeated attempt.
      const std::vector<json> last(records.end() - 2, records.end());
      EXPECT_EQ(Uuids(last), ids);
      // A good reply empties the queue, so the next case starts without records left over from
      // this one.
      server_.SetReply(kBatchPath, {200, "{}"});
      ASSERT_TRUE(NextFlush());
    } else {
      EXPECT_EQ(sentAgain, 1u);
    }
    EXPECT_TRUE(LogSendService::Instance().Queued().empty());
    ASSERT_TRUE(NextFlush());
  }
}

TEST_F(LogSendServiceTest, ErrorsInsideABatchReplyAreLoggedAndTheBatchIsRemoved) {
  LogCapture log;
  server_.SetReply(
      kBatchPath,
      {200, R"({"successCount":1,"failCount":1,"errors":[{"exception":"bad field","data":"rec-7"}]})"});
  // The reply reports one failure among these two records. The failure is logged with its data and
  // exception texts, and both records still leave the queue.
  SendEvents(2);
  ASSERT_TRUE(RunFlushes());
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "rec-7 has been sent failed with the response of: bad field"));
  EXPECT_TRUE(LogSendService::Instance().Queued().empty());
}

TEST_F(LogSendServiceTest, WhileTheServerIsDownTheNewest101RecordsAreKeptAndLaterSentInOneBatch) {
  server_.SetReply(kBatchPath, {503, "down"});
  SendEvents(150);
  ASSERT_TRUE(RunFlushes());
  const auto kept = QueuedUuids();
  // The queue holds 101 records and drops from the old end: of e0 to e149 the first 49 go, e0 to
  // e48, which leaves e49 at the front.
  ASSERT_EQ(kept.size(), 101u);
  server_.SetReply(kBatchPath, {200, "{}"});
  const auto before = server_.Count(kBatchPath);
  ASSERT_TRUE(NextFlush());
  EXPECT_EQ(server_.Count(kBatchPath), before + 1);
  const auto last = json::parse(server_.Requests(kBatchPath).back().body);
  ASSERT_EQ(last.size(), 101u);
  EXPECT_EQ(json::parse(json::parse(last[0].get<std::string>())["data"].get<std::string>())["eventName$"],
            "e49");
  EXPECT_TRUE(LogSendService::Instance().Queued().empty());
}

TEST_F(LogSendServiceTest, WithoutAUsableAddressRecordsAreKeptAndNothingIsSent) {
  // Empty means offline; plain http is refused for anything but loopback.
  for (const char* address : {"", "http://198.51.100.7/batch/event-log-v2", "ftp://127.0.0.1/batch"}) {
    SCOPED_TRACE(address);
    UseSettings(false, {std::string("sdk.batch_url=") + address});
    // Records pile up from one address to the next, so each pass measures its own growth of four
    // instead of expecting a fixed size.
    const auto queued = LogSendService::Instance().Queued().size();
    SendEvents(4);
    ASSERT_TRUE(NextFlush());
    EXPECT_EQ(LogSendService::Instance().Queued().size(), queued + 4);
  }
  EXPECT_EQ(server_.Count(kBatchPath), 0u);
}

TEST_F(LogSendServiceTest, StoredRecordsArriveAfterAKillWithUnchangedIdsAndTimes) {
  server_.SetReply(kBatchPath, {500, "down"});
  SendEvents(5);
  ASSERT_TRUE(RunFlushes());
  // The expected ids and times are copied now, because the stop empties the queue into the store.
  std::vector<json> before;
  for (const auto& log : LogSendService::Instance().Queued())
    before.push_back(json::parse(ToJsonText(log->ToDictionary())));
  std::vector<std::int64_t> times;
  for (const auto& log : LogSendService::Instance().Queued()) times.push_back(log->CreatedTime());
  Shutdown(/*stopFirst=*/true);  // the stop stores the queue and the file; then the process is killed

  // The gap of 600 seconds separates creation from upload, so the comparison of clientSendTime
  // below would fail if the time of sending were written.
  Advance(seconds(600));
  server_.SetReply(kBatchPath, {200, "{}"});
  Launch();
  VEventLog("after restart", std::nullopt, std::nullopt).Send();
  // The failed batch before the restart already counts as one request, so the new upload is the
  // second.
  ASSERT_TRUE(RunUntil([&] { return server_.Count(kBatchPath) > 1; }));
  const auto last = json::parse(server_.Requests(kBatchPath).back().body);
  // The five stored records come first and the new one last, at index 5, so age order survives the
  // restart.
  ASSERT_EQ(last.size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) {
    const json envelope = json::parse(last[i].get<std::string>());
    const json record = json::parse(envelope["data"].get<std::string>());
    EXPECT_EQ(record["uuid"], before[i]["uuid"]);
    EXPECT_EQ(record["apiId"], before[i]["apiId"]);
    EXPECT_EQ(envelope["clientSendTime"], times[i]);
  }
  const json newest = json::parse(json::parse(last[5].get<std::string>())["data"].get<std::string>());
  EXPECT_EQ(newest["eventName$"], "after restart");
  // Built before its Send read the five back (whose snapshots then counted 5 to 9).
  EXPECT_EQ(newest["apiId"], 5);
  EXPECT_EQ(VEventLog("next", std::nullopt, std::nullopt).apiId, 11);
}

// The service is built at the run's first Send, on that thread, while the
// main thread may stop the game: the stop is forced at each step of the
// service's start, many times over, and the process is killed after it.
TEST_F(LogSendServiceTest, StoredRecordsSurviveAStopAtAnyStepOfTheFirstUse) {
  server_.SetReply(kBatchPath, {503, "down"});
  SendEvents(5, "stored");
  ASSERT_TRUE(RunFlushes());
  const auto ids = QueuedUuids();
  Shutdown(/*stopFirst=*/true);
  // Reads the stored list straight from the data pool. Going through the service would start it,
  // and its start takes part in what is being tested.
  const auto storedIds = [] {
    std::vector<std::string> found;
    const auto stored = VDataPool::Instance().GetOrDefault<Json>(LogSendService::CachedRequestList, nullptr);
    if (stored.is_array()) {
      for (const auto& entry : stored) found.push_back(entry.value("uuid", ""));
    }
    return found;
  };

  using Step = LogSendService::StartStep;
  for (Step step : {Step::BeforeLoad, Step::BeforeSubscribe, Step::Started}) {
    for (int run = 0; run < 10; ++run) {
      SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step) << ", run " << run);
      Launch();
      std::mutex mutex;
      std::condition_variable changed;
      bool reached = false, resume = false;
      // Holds the starting thread at the chosen step until the main thread has stopped the game
      // and written the file. Other steps pass straight through.
      LogSendService::SetStartHookForTesting([&](Step at) {
        if (at != step) return;
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return resume; });
      });
      std::thread first([] { VEventLog("first of the run", std::nullopt, std::nullopt).Send(); });
      {
        std::unique_lock lock(mutex);
        // The predicate matters: the hook may have set reached and notified before this wait
        // begins, and a bare wait would then sleep for good.
        changed.wait(lock, [&] { return reached; });
      }
      app_->SetPaused(true);  // the stop, then the store's file
      ASSERT_TRUE(VDataPool::Instance().SaveData());
      {
        std::lock_guard lock(mutex);
        // Set under the mutex, so the change cannot fall between the hook's check of resume and
        // its going to sleep, where the notification would be missed.
        resume = true;
      }
      changed.notify_all();
      // The thread must end before the hook is cleared and the loop body is left, because the hook
      // refers to the mutex, the condition and the flags of this pass.
      first.join();
      LogSendService::SetStartHookForTesting(nullptr);
      // No stop comes first this time, so what the next launch finds is what the file held after
      // SaveData.
      Shutdown();  // killed
      Launch();
      // Exactly the five stored records must be there, in order. Since this list feeds the next
      // pass as well, a single loss or doubling would show up in all later ones.
      EXPECT_EQ(storedIds(), ids);
      Shutdown();
    }
  }
}

TEST_F(LogSendServiceTest, AnAcceptedBatchTakesItsRecordsOutOfTheStoreAndAContinueNeverDoublesThem) {
  server_.SetReply(kBatchPath, {503, "down"});
  SendEvents(3, "stored");
  ASSERT_TRUE(RunFlushes());
  Shutdown(/*stopFirst=*/true);

  Launch();
  // Touching the instance is enough to start the service and load the three stored records,
  // without adding a new one.
  LogSendService::Instance();
  app_->SetPaused(true);  // a stop and a continue before anything else: nothing doubles
  app_->SetPaused(false);
  EXPECT_EQ(QueuedUuids().size(), 3u);
  server_.SetReply(kBatchPath, {200, "{}"});
  ASSERT_TRUE(NextFlush());
  EXPECT_TRUE(QueuedUuids().empty());
  // Null is the default passed in, so this shows that no list is left in the store. Otherwise the
  // next launch would send the accepted records again.
  EXPECT_TRUE(VDataPool::Instance().GetOrDefault<Json>(LogSendService::CachedRequestList, nullptr).is_null());
  EXPECT_EQ(json::parse(server_.Requests(kBatchPath).back().body).size(), 3u);
}

TEST_F(LogSendServiceTest, RecordsAddedOrDroppedDuringASlowReplyAreNeitherLostNorResent) {
  // 101 records fill the queue exactly, so any later one pushes out the oldest.
  SendEvents(101, "old");
  server_.Hold(kBatchPath);
  // Taken before the flush starts. A higher count later means the held request has been answered
  // and its result applied to the queue.
  const auto flushes = LogSendService::Instance().FlushCount();
  app_->RunFrames(2);
  ASSERT_TRUE(RunUntil([&] { return server_.Count(kBatchPath) == 1; }));
  // While the batch of 101 is out, three more arrive and push out the three oldest.
  SendEvents(3, "new");
  ASSERT_EQ(LogSendService::Instance().Queued().size(), 101u);
  server_.Release();
  ASSERT_TRUE(RunUntil([&] { return LogSendService::Instance().FlushCount() > flushes; }));
  const auto left = LogSendService::Instance().Queued();
  // The queue was old3 to old100 plus the three new ones. The reply must remove the 98 sent
  // records that are still there and must not take new ones in place of the three already dropped.
  ASSERT_EQ(left.size(), 3u);
  ASSERT_TRUE(NextFlush());
  const auto records = BatchRecords();
  // 101 from the first batch and 3 from the second: nothing was sent twice.
  ASSERT_EQ(records.size(), 104u);
  EXPECT_EQ(Names({records.end() - 3, records.end()}), (std::vector<std::string>{"new0", "new1", "new2"}));
}

TEST_F(LogSendServiceTest, RecordsSentDuringAStopAreKeptForTheNextLaunch) {
  server_.Hold(kBatchPath);
  SendEvents(2, "flying");
  app_->RunFrames(2);
  ASSERT_TRUE(RunUntil([&] { return server_.Count(kBatchPath) == 1; }));
  SendEvents(1, "late");
  const auto flushes = LogSendService::Instance().FlushCount();
  app_->SetPaused(true);  // the stop drains the queue into the store during the flight
  server_.Release();
  ASSERT_TRUE(RunUntil([&] { return LogSendService::Instance().FlushCount() > flushes; }));
  app_->SetPaused(false);  // continue: the stored ones come back
  const auto left = LogSendService::Instance().Queued();
  std::vector<std::string> names;
  for (const auto& log : left) names.push_back(*static_cast<const VEventLog&>(*log).eventName);
  // Exactly one: the record was not in the batch under way, so it must come back from the store,
  // and it must not come back twice.
  EXPECT_EQ(std::count(names.begin(), names.end(), "late0"), 1);
}

TEST_F(LogSendServiceTest, TheTwoSwitchesOfTheConfiguration) {
  {
    ConfigResponse reply;
    reply.configs = json{{"vCoreAnalyticShouldNotSendLogToServer", true}};
    VConfigRepo::Save(reply);
    // The switches are read once and kept, so the holder has to be reset after the save for the
    // new value to count.
    AnalyticConfigs::ResetForTesting();
    SendEvents(3);
    ASSERT_TRUE(RunFlushes());
    EXPECT_EQ(server_.Count(kBatchPath), 0u);
    // With this switch on, records are discarded, unlike the missing address above, where they
    // stay queued.
    EXPECT_TRUE(LogSendService::Instance().Queued().empty());
  }
  {
    ConfigResponse reply;
    reply.configs = json{{"vCoreAnalyticTesting", true}};
    VConfigRepo::Save(reply);
    VantorConfig::ResetForTesting();
    VConfigRepo::Save(reply);
    AnalyticConfigs::ResetForTesting();
    SendEvents(2, "mirrored");
    // In testing mode a record goes to a second queue in addition to the normal one, and each
    // queue posts to its own path.
    EXPECT_EQ(TestLogSendService::Instance().Queued().size(), 2u);
    ASSERT_TRUE(NextFlush());
    ASSERT_TRUE(RunUntil([&] { return server_.Count("/batch/fake/event-log-v2") == 1; }));
    // The first half of the test sent nothing, so this single request is the normal copy of the
    // mirrored records.
    EXPECT_EQ(server_.Count(kBatchPath), 1u);
    const json body = json::parse(server_.Requests("/batch/fake/event-log-v2")[0].body);
    EXPECT_EQ(body.size(), 2u);
    EXPECT_EQ(json::parse(body[0].get<std::string>())["URL"], server_.Url("/fake/event-log-v2"));
  }
}

}  // namespace
}  // namespace vantor
