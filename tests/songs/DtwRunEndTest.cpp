/*
 * Checks the state machine that decides what a failure, a server answer or the back key does to a
 * run, without any screen. A failure is held by failed(), layerBack(0) turns it into an offer or
 * the result, takeOffer() makes the continue pending, and granted() or tooFewJewels() answers it.
 * layerBack(4) ends the run, and after that each further request must come back empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/songs/DtwRunEnd.h"

namespace {

using songs::RunEnd;
using Back = RunEnd::BackKey;
using Outcome = RunEnd::Outcome;

// A failure: the run is held, then the end-of-run request of kind 0.
RunEnd::Request fail(RunEnd& end) {
    end.failed();
    return end.layerBack(0);
}

TEST(SongRunEnd, TwoFailuresGetOffersForItemsOneAndTwoTheThirdEndsTheRun) {
    RunEnd end;
    for (int item : {1, 2}) {
        const RunEnd::Request r = fail(end);
        ASSERT_EQ(r.outcome, Outcome::ShowOffer);
        // The offer index counts from 0 and the item from 1, so offer 0 sells item 1.
        EXPECT_EQ(r.offer, item - 1);
        EXPECT_EQ(end.takeOffer(), item);
        EXPECT_EQ(end.pendingItem(), item);
        EXPECT_TRUE(end.granted(item));
        EXPECT_FALSE(end.failureHeld());
    }
    EXPECT_EQ(fail(end).outcome, Outcome::Result);
    EXPECT_TRUE(end.ended());
    EXPECT_EQ(end.continues(), 2);
}

TEST(SongRunEnd, OnlyAPendingContinueOfItemOneOrTwoIsGranted) {
    RunEnd end;
    EXPECT_FALSE(end.granted(1)) << "nothing asked yet";
    fail(end);
    EXPECT_FALSE(end.granted(1)) << "the offer is still shown";
    end.takeOffer();
    EXPECT_FALSE(end.granted(3)) << "another game's prop";
    // The refused prop must leave item 1 pending, or the real grant that follows would be lost.
    EXPECT_EQ(end.pendingItem(), 1);
    EXPECT_TRUE(end.granted(1));
    EXPECT_FALSE(end.granted(1)) << "a second answer";
    EXPECT_FALSE(end.tooFewJewels()) << "nothing is pending";
}

TEST(SongRunEnd, TooFewJewelsLeavesOnlyTheEnd) {
    RunEnd end;
    fail(end);
    end.takeOffer();
    EXPECT_TRUE(end.tooFewJewels());
    EXPECT_TRUE(end.buyJewelsShown());
    EXPECT_FALSE(end.granted(1)) << "the continue is no longer pending";
    EXPECT_EQ(end.backKey(), Back::EndRun);
    EXPECT_EQ(end.layerBack(4).outcome, Outcome::Result);
}

TEST(SongRunEnd, TheBackKeyInEachState) {
    struct Case {
        const char* name;
        void (*reach)(RunEnd&);
        Back back;
    };
    // Captureless lambdas convert to the plain function pointer, so each case drives the fresh
    // RunEnd it is handed.
    const Case cases[] = {
        {"playing", [](RunEnd&) {}, Back::OpenQuitPrompt},
        {"quit prompt shown", [](RunEnd& e) { e.backKey(); }, Back::ResumeFromPrompt},
        {"after the prompt's cancel", [](RunEnd& e) { e.backKey(); e.closeQuitPrompt(); }, Back::OpenQuitPrompt},
        {"a failure before its offer", [](RunEnd& e) { e.failed(); }, Back::EndRun},
        {"an offer shown", [](RunEnd& e) { fail(e); }, Back::EndRun},
        {"waiting for the server", [](RunEnd& e) { fail(e); e.takeOffer(); }, Back::EndRun},
        {"the buy-jewels prompt", [](RunEnd& e) { fail(e); e.takeOffer(); e.tooFewJewels(); }, Back::EndRun},
        {"resuming after a continue", [](RunEnd& e) { fail(e); e.granted(e.takeOffer()); }, Back::OpenQuitPrompt},
        {"the result", [](RunEnd& e) { e.layerBack(4); }, Back::Nothing},
        {"the third failure's result", [](RunEnd& e) {
             // Two granted continues use up both offers, so the next failure goes to the result.
             for (int i = 0; i < 2; ++i) { fail(e); e.granted(e.takeOffer()); }
             fail(e);
         }, Back::Nothing},
    };
    for (const Case& c : cases) {
        RunEnd end;
        c.reach(end);
        EXPECT_EQ(end.backKey(), c.back) << c.name;
        if (c.back == Back::EndRun) {
            // The back key's answer does not end the run itself: the end request after it must
            // still yield the one Result.
            EXPECT_EQ(end.layerBack(4).outcome, Outcome::Result) << c.name;
        }
    }
}

TEST(SongRunEnd, ARunEndsOnce) {
    RunEnd end;
    fail(end);
    end.declineOffer();
    ASSERT_EQ(end.layerBack(4).outcome, Outcome::Result);
    // A late failure (a tap through the result), a late "n75", another end.
    EXPECT_EQ(fail(end).outcome, Outcome::Nothing);
    EXPECT_EQ(end.layerBack(4).outcome, Outcome::Nothing);
    EXPECT_EQ(end.takeOffer(), 0);
    EXPECT_FALSE(end.granted(1));
    EXPECT_FALSE(end.tooFewJewels());
    EXPECT_EQ(end.backKey(), Back::Nothing);
    // Nothing was granted here, yet the count is 1: a declined offer counts as well.
    EXPECT_EQ(end.continues(), 1);
}

}  // namespace
