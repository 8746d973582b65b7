/*
 * Turns an exception from the body into one report; KinoruError is caught before std::exception,
 * its base, so that its own message is kept undecoded.
 */
#include "ErrorReporter.h"

#include "KinoruError.h"

namespace kinoru {

void runReported(ErrorReporter& reporter, const QString& what, const std::function<void()>& body)
{
    try {
        body();
    } catch (const KinoruError& e) {
        reporter.report(what, e.message());
    } catch (const std::exception& e) {
        reporter.report(what, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reporter.report(what, QStringLiteral("不明なエラーが発生しました。"));
    }
}

} // namespace kinoru
