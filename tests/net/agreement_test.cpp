// SPDX-License-Identifier: GPL-3.0-or-later
// Offers over the wire against a test peer on real loopback sockets: a take
// back request goes out as its own message only to a peer that named the
// capability, the peer's acceptance takes both moves back, its resignation
// ends the match; a plain peer is never sent one, and one from it is
// dropped.
#include "connection_fixture.h"

#include "input/match_actions.h"
#include "ui/feedback.h"

namespace
{
using namespace connection_fixture;

class Agreement : public ConnectionFixture
{
  protected:
    void StartMarkedMatch()
    {
        HostAndJoin();
        Send(MarkedName("Bob", GreenSide));
        FramesWhile([] { return screen->mode != Playing; });
        ASSERT_EQ(screen->mode, Playing);
    }

    // The next message that is not a keep-alive.
    MessageBuffer ReceiveSpoken()
    {
        for (int i = 0; i < MaxFrames; ++i)
        {
            const MessageBuffer message = ToBuffer(Receive());
            if (ReadWord(message, 0) != KeepAliveMessage)
            {
                return message;
            }
        }
        return {};
    }

    // Red's key and then the peer's green key step forward.
    void BothKeysStep()
    {
        ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
        ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
        EXPECT_EQ(ReadWord(ReceiveSpoken(), 0), PieceStepMessage);
        Send(BuildPieceStepMessage(GreenKeyName, NextRow));
        Settle();
        ASSERT_EQ(Match().SideToMove(), RedSide);
        ASSERT_EQ(matchSession->Moves().size(), 2u);
    }
};
} // namespace

TEST_F(Agreement, ATakeBackAskedHereIsDoneOnceThePeerAccepts)
{
    StartMarkedMatch();
    BothKeysStep();
    TakeBackMove();
    const MessageBuffer asked = ReceiveSpoken();
    EXPECT_EQ(asked, BuildAgreementMessage(AgreementTakeBack, RedSide));
    EXPECT_EQ(matchSession->Moves().size(), 2u) << "asked, not done";
    // The answer is applied in its place among the peer's messages.
    Send(BuildAgreementMessage(AgreementAccept, GreenSide));
    Settle();
    EXPECT_TRUE(matchSession->Moves().empty());
    EXPECT_EQ(Match(), CMatch::Starting(RedSide));
    EXPECT_EQ(LogCount("Bob accepted"), 1);

    // The peer resigns: red has won.
    Send(BuildAgreementMessage(AgreementResign, GreenSide));
    Settle();
    EXPECT_EQ(Match().Winner(), RedSide);
    EXPECT_EQ(Match().Ending(), MatchEnding::Resigned);
}

TEST_F(Agreement, APeerOfThePlainProtocolIsNeverAskedAndItsAgreementsAreDropped)
{
    StartMatch(); // the peer's name carried no marker
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    EXPECT_EQ(ReadWord(ToBuffer(Receive()), 0), PieceStepMessage);
    Settle();
    TakeBackMove();
    OfferDraw();
    EXPECT_FALSE(matchSession->HasPendingOffer());
    EXPECT_NE(feedback.notice.find("cannot answer offers"), std::string::npos) << feedback.notice;
    // Whatever it sends of the kind is dropped; the match goes on.
    Send(BuildAgreementMessage(AgreementResign, GreenSide));
    Send(BuildPieceStepMessage(GreenKeyName, NextRow));
    Settle();
    EXPECT_FALSE(Match().IsOver());
    EXPECT_EQ(Match().SideToMove(), RedSide);
    EXPECT_EQ(LogCount("Dropped an agreement message that is no answer here"), 1);
    // Nothing of ours went to it but the step: the next message it reads
    // is the key's next step.
    ASSERT_EQ(PersonSelects(KeyIndex), StepAllowed);
    ASSERT_EQ(PersonSteps(NextRow), StepAllowed);
    EXPECT_EQ(ReadWord(ToBuffer(Receive()), 0), PieceStepMessage);
}
