#pragma once

// The ceiling of every wait on an event in the tests (a signal, an answer, a journal entry, a
// file change). Generous on purpose: a sanitized build on a machine busy with other builds can
// take many times as long as an idle one, and a wait on the event itself ends as soon as the
// event comes, so a high ceiling costs nothing when things go well.
constexpr int kEventWaitMs = 60000;
