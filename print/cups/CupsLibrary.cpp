/*
 * Supplies the spooler's libcups functions as thin forwarders and fetches the real ones from the
 * shared library at run time. One macro list produces three things that must agree: the indexes,
 * the symbol names and the forwarder bodies. A call such as cupsServer() goes from its forwarder
 * to cupsFunction(), which takes the pointer from the table that loadedCups() filled on first use,
 * and the forwarder casts it back and calls it. Callers have to get true from cupsLoaded() before
 * using a forwarder, because a forwarder that finds no library ends the process.
 */
#include "print/cups/CupsLibrary.h"

#include "platform/Library.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>

// Every libcups function the spooler calls: its result, name, parameters and
// the parameters' names. The compiler holds each against the declaration in
// <cups/cups.h>.
#define QUARNELL_CUPS_FUNCTIONS(F)                                                                           \
    F(ipp_status_t, cupsCancelDestJob, (http_t * http, cups_dest_t * dest, int job_id),                      \
      (http, dest, job_id))                                                                                  \
    F(cups_dinfo_t*, cupsCopyDestInfo, (http_t * http, cups_dest_t * dest), (http, dest))                    \
    F(ipp_status_t, cupsCreateDestJob,                                                                       \
      (http_t * http, cups_dest_t * dest, cups_dinfo_t * info, int* job_id, const char* title,               \
       int num_options, cups_option_t* options),                                                             \
      (http, dest, info, job_id, title, num_options, options))                                               \
    F(ipp_t*, cupsDoRequest, (http_t * http, ipp_t * request, const char* resource),                         \
      (http, request, resource))                                                                             \
    F(http_encryption_t, cupsEncryption, (), ())                                                             \
    F(ipp_status_t, cupsFinishDestDocument, (http_t * http, cups_dest_t * dest, cups_dinfo_t * info),        \
      (http, dest, info))                                                                                    \
    F(void, cupsFreeDestInfo, (cups_dinfo_t * dinfo), (dinfo))                                               \
    F(void, cupsFreeDests, (int num_dests, cups_dest_t* dests), (num_dests, dests))                          \
    F(int, cupsGetDestMediaDefault,                                                                          \
      (http_t * http, cups_dest_t * dest, cups_dinfo_t * dinfo, unsigned flags, cups_size_t* size),          \
      (http, dest, dinfo, flags, size))                                                                      \
    F(int, cupsGetDests2, (http_t * http, cups_dest_t * *dests), (http, dests))                              \
    F(cups_dest_t*, cupsGetNamedDest, (http_t * http, const char* name, const char* instance),               \
      (http, name, instance))                                                                                \
    F(ipp_t*, cupsGetResponse, (http_t * http, const char* resource), (http, resource))                      \
    F(ipp_status_t, cupsLastError, (), ())                                                                   \
    F(const char*, cupsLastErrorString, (), ())                                                              \
    F(http_status_t, cupsSendRequest, (http_t * http, ipp_t * request, const char* resource, size_t length), \
      (http, request, resource, length))                                                                     \
    F(const char*, cupsServer, (), ())                                                                       \
    F(http_status_t, cupsStartDestDocument,                                                                  \
      (http_t * http, cups_dest_t * dest, cups_dinfo_t * info, int job_id, const char* docname,              \
       const char* format, int num_options, cups_option_t* options, int last_document),                      \
      (http, dest, info, job_id, docname, format, num_options, options, last_document))                      \
    F(const char*, cupsUser, (), ())                                                                         \
    F(http_status_t, cupsWriteRequestData, (http_t * http, const char* buffer, size_t length),               \
      (http, buffer, length))                                                                                \
    F(http_uri_status_t, httpAssembleURI,                                                                    \
      (http_uri_coding_t encoding, char* uri, int urilen, const char* scheme, const char* username,          \
       const char* host, int port, const char* resource),                                                    \
      (encoding, uri, urilen, scheme, username, host, port, resource))                                       \
    F(void, httpClose, (http_t * http), (http))                                                              \
    F(http_t*, httpConnect2,                                                                                 \
      (const char* host, int port, http_addrlist_t* addrlist, int family, http_encryption_t encryption,      \
       int blocking, int msec, int* cancel),                                                                 \
      (host, port, addrlist, family, encryption, blocking, msec, cancel))                                    \
    F(int, httpError, (http_t * http), (http))                                                               \
    F(void, httpSetTimeout, (http_t * http, double timeout, http_timeout_cb_t cb, void* user_data),          \
      (http, timeout, cb, user_data))                                                                        \
    F(ipp_attribute_t*, ippAddString,                                                                        \
      (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name, const char* language,            \
       const char* value),                                                                                   \
      (ipp, group, value_tag, name, language, value))                                                        \
    F(ipp_attribute_t*, ippAddStrings,                                                                       \
      (ipp_t * ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name, int num_values,                  \
       const char* language, const char* const* values),                                                     \
      (ipp, group, value_tag, name, num_values, language, values))                                           \
    F(int, ippContainsString, (ipp_attribute_t * attr, const char* value), (attr, value))                    \
    F(void, ippDelete, (ipp_t * ipp), (ipp))                                                                 \
    F(ipp_attribute_t*, ippFindAttribute, (ipp_t * ipp, const char* name, ipp_tag_t value_tag),              \
      (ipp, name, value_tag))                                                                                \
    F(int, ippGetBoolean, (ipp_attribute_t * attr, int element), (attr, element))                            \
    F(int, ippGetCount, (ipp_attribute_t * attr), (attr))                                                    \
    F(int, ippGetInteger, (ipp_attribute_t * attr, int element), (attr, element))                            \
    F(const char*, ippGetString, (ipp_attribute_t * attr, int element, const char** language),               \
      (attr, element, language))                                                                             \
    F(ipp_t*, ippNewRequest, (ipp_op_t op), (op))                                                            \
    F(int, ippPort, (), ())

namespace quarnell {

namespace {

// Enumerators count up from 0 in list order, so each is the index of its function in both tables:
// cupsCancelDestJob is 0, cupsCopyDestInfo is 1. Count comes last and therefore equals the number
// of functions; it sizes the pointer table and bounds the loading loop. The enum is scoped because
// its enumerators bear the same names as the global libcups functions.
enum class CupsFunction {
#define QUARNELL_CUPS_INDEX(result, name, parameters, arguments) name,
    QUARNELL_CUPS_FUNCTIONS(QUARNELL_CUPS_INDEX)
#undef QUARNELL_CUPS_INDEX
        Count
};

// Built from the same list as CupsFunction, so entry k is the symbol name of enumerator k; entry 1
// is "cupsCopyDestInfo". Reordering the list is harmless since the indexes and names move
// together, but a table written by hand could pair a name with another function's signature.
constexpr const char* kFunctionNames[] = {
#define QUARNELL_CUPS_NAME(result, name, parameters, arguments) #name,
    QUARNELL_CUPS_FUNCTIONS(QUARNELL_CUPS_NAME)
#undef QUARNELL_CUPS_NAME
};

// The outcome of the single load attempt. The pointers may be used only while problem is empty:
// after a failed load the table is either all null or filled just up to the first missing
// function.
struct LoadedCups {
    void* functions[static_cast<int>(CupsFunction::Count)] = {};
    std::string problem;  // "" when loaded
};

// Loaded on the first call, on whichever thread makes it.
const LoadedCups& loadedCups() {
    // A local static is initialised once even when several threads arrive together; the others
    // wait until the lambda has returned. After that the table is const and can be read without a
    // lock. A failure is kept just like a success, so a library installed while the program runs
    // is not noticed until the next start.
    static const LoadedCups loaded = [] {
        LoadedCups cups;
        std::string problem;
        // The handle is not kept and nothing here unloads the library, because the pointers in the
        // table have to stay valid until the process ends.
        void* library = platform::loadLibrary(CupsLibraryName, problem);
        if (library == nullptr) {
            // The text doubles as the failure mark, so it has to be non-empty whenever the handle
            // is null.
            cups.problem = problem;
            return cups;
        }
        // All symbols are looked up now and not at their first use, so a library that lacks one is
        // refused before a connection is opened, instead of failing halfway through a job.
        for (int k = 0; k < static_cast<int>(CupsFunction::Count); ++k) {
            cups.functions[k] = platform::librarySymbol(library, kFunctionNames[k]);
            if (cups.functions[k] == nullptr) {
                // Worded to follow "cannot be loaded:", as in "libcups.so.2 cannot be loaded: it
                // has no function ippPort". The first missing name ends the search, so further
                // ones go unreported.
                cups.problem = std::string("it has no function ") + kFunctionNames[k];
                return cups;
            }
        }
        return cups;
    }();
    return loaded;
}

// The library's own function. Only a caller that skipped cupsLoaded() can
// meet a library that is missing: that is a fault of ours, said and ended.
void* cupsFunction(CupsFunction function) {
    const LoadedCups& cups = loadedCups();
    // The check comes before the table is read, since after a failed load the entry may be null
    // and calling it would crash without a word. The forwarders return pointers, numbers, statuses
    // or nothing, so there is no common error value to hand back.
    if (!cups.problem.empty()) {
        std::fprintf(stderr, "%s cannot be loaded: %s\n", CupsLibraryName, cups.problem.c_str());
        std::abort();
    }
    return cups.functions[static_cast<int>(function)];
}

}  // namespace

// Triggers the load if nothing has done so yet. problem is overwritten in either case: a text left
// from earlier is cleared on success.
bool cupsLoaded(std::string& problem) {
    problem = loadedCups().problem;
    return problem.empty();
}

}  // namespace quarnell

// The functions the spooler calls, each handing the call on.
extern "C" {
// Turns one list entry into a global function with C linkage, so its name and type match the
// header's declaration. The stored void pointer is cast to a function pointer type made from the
// same result and parameters, and the parenthesised argument names are pasted behind it as the
// call. For cupsFreeDests the body ends in a call with (num_dests, dests). Entries with a void
// result work too, since C++ lets a void function return a void expression.
#define QUARNELL_CUPS_FORWARD(result, name, parameters, arguments)                                         \
    result name parameters {                                                                               \
        using Function = result(*) parameters;                                                             \
        return reinterpret_cast<Function>(quarnell::cupsFunction(quarnell::CupsFunction::name)) arguments; \
    }
// To use another libcups function, add it to the list; the index, name and forwarder follow from
// there. Without an entry, a call to it has no definition to link against, as the program is not
// linked with libcups.
QUARNELL_CUPS_FUNCTIONS(QUARNELL_CUPS_FORWARD)
#undef QUARNELL_CUPS_FORWARD
}
