#pragma once
// Running one statement of a handler under that handler's failure rule.
// The lower toolbar, the layout pass and the splitter skip a failing statement
// and go on with the next; every other path lets the failure travel up.
#include <functional>

namespace kinoru {

enum class OnFailure {
    Propagate,      // the failure leaves the statement unchanged
    SkipStatement,  // the failing statement is abandoned, nothing is shown
};

inline void runStatement(OnFailure rule, const std::function<void()>& statement)
{
    if (rule == OnFailure::Propagate) {
        statement();
        return;
    }
    try {
        statement();
    } catch (...) {
        // Skipped by rule: the caller goes on with its next statement.
    }
}

} // namespace kinoru
