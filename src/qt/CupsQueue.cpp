#include "qt/CupsQueue.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <memory>

#include "qt/QtOutputTexts.h"

namespace {

// libcups is loaded on the first question about a queue, not at start-up: linked into the
// program it brings some twenty libraries to load and relocate before the first window, for
// what only printing needs. Qt's print support plugin links the same library by its soname,
// so both share one instance and its per-thread last error.
struct TCupsApi {
    decltype(&httpAssembleURI) AssembleUri = nullptr;
    decltype(&ippNewRequest) NewRequest = nullptr;
    decltype(&ippAddString) AddString = nullptr;
    decltype(&ippAddStrings) AddStrings = nullptr;
    decltype(&cupsDoRequest) DoRequest = nullptr;
    decltype(&cupsLastError) LastError = nullptr;
    decltype(&cupsLastErrorString) LastErrorString = nullptr;
    decltype(&ippFindAttribute) FindAttribute = nullptr;
    decltype(&ippGetInteger) GetInteger = nullptr;
    decltype(&ippGetBoolean) GetBoolean = nullptr;
    decltype(&ippGetString) GetString = nullptr;
    decltype(&ippDelete) Delete = nullptr;
    decltype(&cupsGetJobs2) GetJobs = nullptr;
    decltype(&cupsFreeJobs) FreeJobs = nullptr;
    decltype(&cupsCancelJob2) CancelJob = nullptr;
    std::string Missing;  // why the library is not there; empty when it is
};

template <class F>
bool Bind(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

TCupsApi LoadCups() {
    TCupsApi api;
    void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        api.Missing = Text(TQtOutputText::CupsNotLoaded, {why ? ": " + std::string(why) : ""});
        return api;
    }
    // Never closed: Qt's plugin may hold it too, and its state lives as long as the program.
    const bool ok =
        Bind(lib, "httpAssembleURI", api.AssembleUri) &&
        Bind(lib, "ippNewRequest", api.NewRequest) && Bind(lib, "ippAddString", api.AddString) &&
        Bind(lib, "ippAddStrings", api.AddStrings) && Bind(lib, "cupsDoRequest", api.DoRequest) &&
        Bind(lib, "cupsLastError", api.LastError) &&
        Bind(lib, "cupsLastErrorString", api.LastErrorString) &&
        Bind(lib, "ippFindAttribute", api.FindAttribute) &&
        Bind(lib, "ippGetInteger", api.GetInteger) && Bind(lib, "ippGetBoolean", api.GetBoolean) &&
        Bind(lib, "ippGetString", api.GetString) && Bind(lib, "ippDelete", api.Delete) &&
        Bind(lib, "cupsGetJobs2", api.GetJobs) && Bind(lib, "cupsFreeJobs", api.FreeJobs) &&
        Bind(lib, "cupsCancelJob2", api.CancelJob);
    if (!ok) api.Missing = std::string(Text(TQtOutputText::CupsIncomplete));
    return api;
}

const TCupsApi& Cups() {
    static const TCupsApi api = LoadCups();
    return api;
}

struct IppDeleter {
    void operator()(ipp_t* p) const { Cups().Delete(p); }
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

// Empty without the library.
struct JobList {
    cups_job_t* jobs = nullptr;
    int count = 0;
    explicit JobList(const std::string& queue) {
        const TCupsApi& c = Cups();
        if (c.Missing.empty())
            count = c.GetJobs(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 1, CUPS_WHICHJOBS_ALL);
    }
    ~JobList() {
        if (jobs) Cups().FreeJobs(count, jobs);
    }
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;
};

}  // namespace

std::optional<TCupsQueueState> CupsQueueState(const std::string& queue, std::string* problem) {
    const TCupsApi& c = Cups();
    if (!c.Missing.empty()) {
        if (problem) *problem = c.Missing;
        return std::nullopt;
    }
    // Asked of the server directly: cupsGetNamedDest would also look for network printers,
    // which takes seconds when there are none.
    char uri[HTTP_MAX_URI];
    const std::string resource = "/printers/" + queue;
    c.AssembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                  resource.c_str());
    ipp_t* request = c.NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    c.AddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kAttrs[] = {"printer-state", "printer-is-accepting-jobs",
                                         "printer-state-message"};
    c.AddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                 kAttrs);
    const IppPtr response(c.DoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response || c.LastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (problem) *problem = c.LastErrorString() ? c.LastErrorString() : "";
        return std::nullopt;
    }
    TCupsQueueState st;
    if (ipp_attribute_t* a = c.FindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        st.Enabled = c.GetInteger(a, 0) != IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a =
            c.FindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        st.Accepting = c.GetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = c.FindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        if (const char* m = c.GetString(a, 0, nullptr)) st.Message = m;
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
    const TCupsApi& c = Cups();
    if (c.Missing.empty()) c.CancelJob(CUPS_HTTP_DEFAULT, queue.c_str(), id, 1);
}

std::string CupsLastProblem() {
    const TCupsApi& c = Cups();
    if (!c.Missing.empty()) return c.Missing;
    if (c.LastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    const char* s = c.LastErrorString();
    return s ? s : "";
}
