#pragma once
// The one exception type of the program. Its message says what failed and why,
// in words a user can read; handlers show it or swallow it at their boundary.
#include <QString>
#include <stdexcept>

namespace kinoru {

class KinoruError : public std::runtime_error {
public:
    explicit KinoruError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace kinoru
