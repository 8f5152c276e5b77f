#pragma once
// The state of a CUPS queue and of the jobs sent to it, asked of the print server that Qt's
// printing goes through (CUPS_SERVER, or the system's). QPrinter hands a job to CUPS without
// telling whether the server took it, so the printing service checks the queue before a job
// and finds the job afterwards.
#include <optional>
#include <string>

struct TCupsQueueState {
    bool Enabled = false;    // not stopped (cupsdisable)
    bool Accepting = false;  // takes new jobs (cupsreject stops that)
    std::string Message;     // printer-state-message, when the server gives one
};

// The queue's state; nothing when the server has no queue of that name or cannot be reached,
// and then `problem` says which (the server's text).
std::optional<TCupsQueueState> CupsQueueState(const std::string& queue, std::string* problem);

enum class TCupsJobState { Pending, Held, Processing, Stopped, Canceled, Aborted, Completed };

struct TCupsJob {
    int Id = 0;
    TCupsJobState State = TCupsJobState::Pending;
};

// This user's newest job on the queue (all states the server still keeps); nothing if there is
// none.
std::optional<TCupsJob> CupsNewestJob(const std::string& queue);
// The job's state now; nothing when the server no longer knows the job.
std::optional<TCupsJobState> CupsJobState(const std::string& queue, int id);
// Cancels the job and removes it from the queue.
void CupsCancelJob(const std::string& queue, int id);

// The state of the last request this thread made to the server (also those Qt made): empty
// when it succeeded, else the server's text.
std::string CupsLastProblem();
