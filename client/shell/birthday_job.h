// The birthday job's threads: a worker only keeps the pace between the messages, while every step
// that touches the server proxy, a client dataset or a window runs on the main thread, since the
// proxy and the screens are used from the main thread only.
#pragma once

#include <chrono>
#include <functional>

namespace core {

// The pause between the send and the mark of each member, so messages go out one every five seconds.
constexpr std::chrono::milliseconds birthdayMessagePause{5000};

// The steps of the job, each run on the main thread, and the pause kept on the worker.
struct BirthdayJob
{
    std::function<int()> selectMembers;   // the members to greet today; their count (0 ends the job)
    std::function<void(int member)> send; // greets member 0 .. count-1
    std::function<void(int member)> mark; // records the greeting of that member, whatever the send gave
    std::chrono::milliseconds pause = birthdayMessagePause;
};

// The job the messaging subsystem provides; none until it does.
void setBirthdayJob(BirthdayJob job);
const BirthdayJob &birthdayJob();

// Starts the job on a worker that frees itself when done; nobody waits for it. Does nothing when
// the job has no steps. An error in a step ends the job silently.
void startBirthdayJob(const BirthdayJob &job);

} // namespace core
