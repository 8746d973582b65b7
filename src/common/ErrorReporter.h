#pragma once
// The application-wide reporter: a handler that does not catch a failure hands
// it here at its own boundary, so no exception ever crosses the event loop.
#include <QString>
#include <exception>
#include <functional>

namespace kinoru {

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    // what: the command that failed, in the user's words; message: why.
    virtual void report(const QString& what, const QString& message) = 0;
};

// Runs a handler's body; any failure goes to the reporter and the program goes on.
void runReported(ErrorReporter& reporter, const QString& what, const std::function<void()>& body);

} // namespace kinoru
