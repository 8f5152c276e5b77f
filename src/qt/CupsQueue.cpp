#include "qt/CupsQueue.h"

#include <cups/cups.h>

#include <memory>

namespace {

struct IppDeleter {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

TCupsJobState FromIpp(ipp_jstate_t s) {
    switch (s) {
        case IPP_JSTATE_HELD:
            return TCupsJobState::Held;
        case IPP_JSTATE_PROCESSING:
            return TCupsJobState::Processing;
        case IPP_JSTATE_STOPPED:
            return TCupsJobState::Stopped;
        case IPP_JSTATE_CANCELED:
            return TCupsJobState::Canceled;
        case IPP_JSTATE_ABORTED:
            return TCupsJobState::Aborted;
        case IPP_JSTATE_COMPLETED:
            return TCupsJobState::Completed;
        default:
            return TCupsJobState::Pending;
    }
}

struct JobList {
    cups_job_t* jobs = nullptr;
    int count = 0;
    explicit JobList(const std::string& queue) {
        count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 1, CUPS_WHICHJOBS_ALL);
    }
    ~JobList() {
        if (jobs) cupsFreeJobs(count, jobs);
    }
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;
};

}  // namespace

std::optional<TCupsQueueState> CupsQueueState(const std::string& queue, std::string* problem) {
    // Asked of the server directly: cupsGetNamedDest would also look for network printers,
    // which takes seconds when there are none.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kAttrs[] = {"printer-state", "printer-is-accepting-jobs",
                                         "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  kAttrs);
    const IppPtr response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (problem) *problem = cupsLastErrorString() ? cupsLastErrorString() : "";
        return std::nullopt;
    }
    TCupsQueueState st;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        st.Enabled = ippGetInteger(a, 0) != IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a =
            ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        st.Accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a =
            ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        if (const char* m = ippGetString(a, 0, nullptr)) st.Message = m;
    return st;
}

std::optional<TCupsJob> CupsNewestJob(const std::string& queue) {
    const JobList list(queue);
    std::optional<TCupsJob> newest;
    for (int i = 0; i < list.count; ++i)
        if (!newest || list.jobs[i].id > newest->Id)
            newest = TCupsJob{list.jobs[i].id, FromIpp(list.jobs[i].state)};
    return newest;
}

std::optional<TCupsJobState> CupsJobState(const std::string& queue, int id) {
    const JobList list(queue);
    for (int i = 0; i < list.count; ++i)
        if (list.jobs[i].id == id) return FromIpp(list.jobs[i].state);
    return std::nullopt;
}

void CupsCancelJob(const std::string& queue, int id) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), id, 1);
}

std::string CupsLastProblem() {
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    const char* s = cupsLastErrorString();
    return s ? s : "";
}
