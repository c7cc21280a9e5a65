// The spooler's state machine on its own: every (state, event) pair, the return to the state a
// maintenance command was issued from, and the engine log line of each event.

#include "LogCapture.h"
#include "Spooler.h"

#include <QtTest>

#include <map>
#include <memory>
#include <utility>

// Writes and reads the engine's current and previous state directly, so each test can start from
// any state pair without driving events through finiteStateMachine to get there.
class SpoolerTestAccess
{
public:
    // Both fields are set together and no event is handled, so setting a state produces no action
    // and no log line of its own.
    static void setState(Spooler& s, int state, int previous)
    {
        s.m_nState = state;
        s.m_nPrevState = previous;
    }
    static int state(const Spooler& s) { return s.m_nState; }
    static int previous(const Spooler& s) { return s.m_nPrevState; }
};

namespace {

using S = Spooler;

// Every transition of the state machine; every other pair changes nothing.
struct Row
{
    // action is the value finiteStateMachine is expected to return for the pair, and newState may
    // be kBack instead of a real state.
    int state, event, newState, action;
};
// -1 can never be a state index, since the data loop counts states from 0, so it cannot collide
// with a listed target.
constexpr int kBack = -1; // back to the state the maintenance command was issued from
// A listed row may keep the state, as UrgentPaused with MaintainRequest does, and still expect a
// non-zero action (6).
const Row kTable[] = {
    {S::eState_Offline, S::eEvent_Connected, S::eState_Idle, 0},
    {S::eState_Idle, S::eEvent_MaintainRequest, S::eState_Maintain, 5},
    {S::eState_Idle, S::eEvent_PrintRequest, S::eState_Printing, 1},
    {S::eState_Idle, S::eEvent_Disconnected, S::eState_Offline, 0},
    {S::eState_Printing, S::eEvent_PauseRequest, S::eState_Paused, 2},
    {S::eState_Printing, S::eEvent_AlarmOccured, S::eState_Paused, 2},
    {S::eState_Printing, S::eEvent_TerminateRequest, S::eState_Idle, 3},
    {S::eState_Printing, S::eEvent_PrintCompleted, S::eState_Idle, 3},
    {S::eState_Printing, S::eEvent_PrintStartFailed, S::eState_Idle, 3},
    {S::eState_Printing, S::eEvent_PrintError, S::eState_Idle, 3},
    {S::eState_Printing, S::eEvent_UrgentStopped, S::eState_UrgentPaused, 7},
    {S::eState_Printing, S::eEvent_Disconnected, S::eState_Offline, 0},
    {S::eState_Paused, S::eEvent_ResumeRequest, S::eState_Printing, 4},
    {S::eState_Paused, S::eEvent_MaintainRequest, S::eState_Maintain, 5},
    {S::eState_Paused, S::eEvent_TerminateRequest, S::eState_Idle, 3},
    {S::eState_Paused, S::eEvent_PrintCompleted, S::eState_Idle, 3},
    {S::eState_Paused, S::eEvent_Disconnected, S::eState_Offline, 0},
    {S::eState_UrgentPaused, S::eEvent_TerminateRequest, S::eState_Idle, 3},
    {S::eState_UrgentPaused, S::eEvent_UrgentStoppedResume, S::eState_Printing, 8},
    {S::eState_UrgentPaused, S::eEvent_MaintainRequest, S::eState_UrgentPaused, 6},
    {S::eState_UrgentPaused, S::eEvent_Disconnected, S::eState_Offline, 0},
    {S::eState_Maintain, S::eEvent_MaintainRequest, S::eState_Maintain, 5},
    {S::eState_Maintain, S::eEvent_MaintainFinished, kBack, 0},
    {S::eState_Maintain, S::eEvent_Disconnected, S::eState_Offline, 0},
};

} // namespace

class TestSpoolerStateMachine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void transitionTable_data();
    void transitionTable();
    void logLineForEveryEvent_data();
    void logLineForEveryEvent();
    void maintainReturnsToPaused();
    void maintainThenDisconnectedGoesOffline();
    void startsIdleWithOfflineBefore();

private:
    // Created once before the first test and released after the last; init drains it between test
    // functions.
    std::unique_ptr<LogCapture> m_capture;
};

void TestSpoolerStateMachine::initTestCase()
{
    m_capture.reset(new LogCapture("log.spooler"));
}

void TestSpoolerStateMachine::cleanupTestCase()
{
    m_capture.reset();
}

void TestSpoolerStateMachine::init()
{
    // Discards whatever the capture collected before this test, such as lines from earlier tests,
    // so each comparison of take() sees only the lines the running test produced.
    m_capture->take();
}

void TestSpoolerStateMachine::transitionTable_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("newState");
    QTest::addColumn<int>("action");

    // Keyed by (state, event), so a pair listed twice in kTable keeps only its last row.
    std::map<std::pair<int, int>, Row> listed;
    for (const Row& r : kTable)
        listed[{r.state, r.event}] = r;

    // Every pair: the listed ones as the table says, the others unchanged with nothing to do.
    for (int state = 0; state < S::eState_Count; ++state) {
        for (int event = 0; event < S::eEvent_Count; ++event) {
            const auto it = listed.find({state, event});
            const int newState = it == listed.end() ? state : it->second.newState;
            const int action = it == listed.end() ? 0 : it->second.action;
            const QByteArray name = QByteArray(S::stateName(state)) + " + " + S::eventName(event);
            QTest::newRow(name.constData()) << state << event << newState << action;
        }
    }
}

void TestSpoolerStateMachine::transitionTable()
{
    QFETCH(int, state);
    QFETCH(int, event);
    QFETCH(int, newState);
    QFETCH(int, action);

    // Coming from Paused makes the return of MaintainFinished visible.
    const int previous = S::eState_Paused;
    Spooler spooler;
    SpoolerTestAccess::setState(spooler, state, previous);

    QCOMPARE(int(spooler.finiteStateMachine(event)), action);

    // For example, Maintain with MaintainFinished maps kBack to Paused, and since the state
    // changed, the previous state expected on the next line becomes Maintain.
    const int expected = newState == kBack ? previous : newState;
    QCOMPARE(SpoolerTestAccess::state(spooler), expected);
    // The previous state changes only with a change of state.
    QCOMPARE(SpoolerTestAccess::previous(spooler), expected == state ? previous : state);
}

void TestSpoolerStateMachine::logLineForEveryEvent_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("line");

    // Each expected line is compared as an exact string, so the event and state names the engine
    // logs are pinned here, including the spaced "Print error".
    QTest::newRow("print request while idle")
        << int(S::eState_Idle) << int(S::eEvent_PrintRequest)
        << "[SPR]Event: PrintRequest, old state: Idle, new state: Printing, action: 1";
    QTest::newRow("pause while idle, nothing changes")
        << int(S::eState_Idle) << int(S::eEvent_PauseRequest)
        << "[SPR]Event: PauseRequest, old state: Idle, new state: Idle, action: 0";
    QTest::newRow("print error")
        << int(S::eState_Printing) << int(S::eEvent_PrintError)
        << "[SPR]Event: Print error, old state: Printing, new state: Idle, action: 3";
    QTest::newRow("urgent stop")
        << int(S::eState_Printing) << int(S::eEvent_UrgentStopped)
        << "[SPR]Event: UrgentStopped, old state: Printing, new state: Urgent_Paused, action: 7";
    QTest::newRow("syserror is a dead end")
        << int(S::eState_Syserror) << int(S::eEvent_Connected)
        << "[SPR]Event: Connected, old state: Syserror, new state: Syserror, action: 0";
}

void TestSpoolerStateMachine::logLineForEveryEvent()
{
    QFETCH(int, state);
    QFETCH(int, event);
    QFETCH(QString, line);

    Spooler spooler;
    // None of these rows uses MaintainFinished, so the previous state set here cannot change the
    // logged new state.
    SpoolerTestAccess::setState(spooler, state, S::eState_Offline);
    spooler.finiteStateMachine(event);
    // Comparing with a one-element list requires exactly one line per event, including when
    // nothing changes.
    QCOMPARE(m_capture->take(), QStringList{line});
}

// Drives Printing to Paused (2) and then to Maintain (5), so the state Maintain must return to is
// Paused.
void TestSpoolerStateMachine::maintainReturnsToPaused()
{
    Spooler spooler;
    SpoolerTestAccess::setState(spooler, S::eState_Printing, S::eState_Idle);
    QCOMPARE(int(spooler.finiteStateMachine(S::eEvent_PauseRequest)), 2);
    QCOMPARE(int(spooler.finiteStateMachine(S::eEvent_MaintainRequest)), 5);
    QCOMPARE(SpoolerTestAccess::state(spooler), int(S::eState_Maintain));
    // While maintaining, a resume is not allowed...
    QCOMPARE(int(spooler.finiteStateMachine(S::eEvent_ResumeRequest)), 0);
    // The return to Paused reports action 0 even though the state changes, matching the kBack row
    // of the table.
    QCOMPARE(int(spooler.finiteStateMachine(S::eEvent_MaintainFinished)), 0);
    QCOMPARE(SpoolerTestAccess::state(spooler), int(S::eState_Paused));
    // ...and allowed again once the command has finished.
    QCOMPARE(int(spooler.finiteStateMachine(S::eEvent_ResumeRequest)), 4);
    QCOMPARE(SpoolerTestAccess::state(spooler), int(S::eState_Printing));
}

void TestSpoolerStateMachine::maintainThenDisconnectedGoesOffline()
{
    Spooler spooler;
    // A new engine starts Idle, so this request enters Maintain; the disconnect then leaves
    // Offline with Maintain as its previous state.
    spooler.finiteStateMachine(S::eEvent_MaintainRequest);
    spooler.finiteStateMachine(S::eEvent_Disconnected);
    QCOMPARE(SpoolerTestAccess::state(spooler), int(S::eState_Offline));
    // Offline does not react to MaintainFinished, so the previous state Maintain is not returned
    // to.
    spooler.finiteStateMachine(S::eEvent_MaintainFinished);
    QCOMPARE(SpoolerTestAccess::state(spooler), int(S::eState_Offline));
    // While offline, a print request changes nothing and asks for no action.
    QCOMPARE(int(spooler.finiteStateMachine(S::eEvent_PrintRequest)), 0);
    spooler.finiteStateMachine(S::eEvent_Connected);
    QCOMPARE(SpoolerTestAccess::state(spooler), int(S::eState_Idle));
}

void TestSpoolerStateMachine::startsIdleWithOfflineBefore()
{
    Spooler spooler;
    QCOMPARE(SpoolerTestAccess::state(spooler), int(S::eState_Idle));
    QCOMPARE(SpoolerTestAccess::previous(spooler), int(S::eState_Offline));
    // Starts at -1 so that a peek which writes nothing fails the comparison instead of passing by
    // chance.
    int peeked = -1;
    // The slot reports the current state through its reference argument.
    spooler.slot_peekPrinterStatus(peeked);
    QCOMPARE(peeked, int(S::eState_Idle));
}

// Runs the tests without a GUI application; the moc include below is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestSpoolerStateMachine)
#include "tst_spooler_statemachine.moc"
