/*
 * Turns recommendation responses into warning texts, either shown at once or collected and shown
 * together. Both routes ask needsFailureNotice whether there is something to report and
 * failureToReport for the record, then let buildUserMessage word it. The session drops repeats as
 * they come in, and on flush it groups failures of the same cause into one paragraph each. Its
 * list of failures and its set of keys belong together and are emptied together.
 */
#include "recommend/RecommendedToolValidity.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolRecommendationSession.h"

#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace {

QString noticeText(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

bool showsNothing(ToolRecommendationNotifyPolicy policy)
{
    return policy == ToolRecommendationNotifyPolicy::Silent ||
           policy == ToolRecommendationNotifyPolicy::Suppressed;
}

int toolCount(const ToolRecommendationResponse& response)
{
    // Results are counted by whether their cutter is valid, since a result can be present for a
    // role that found none.
    return static_cast<int>(std::count_if(response.results.begin(), response.results.end(),
                                          [](const RecommendedToolResult& r) {
                                              return RecommendedToolValidity::isValidTool(r.tool);
                                          }));
}

} // namespace

bool ToolRecommendationNotifier::needsFailureNotice(const ToolRecommendationResponse& response)
{
    // The status alone is not enough: a Success with no valid cutter, or with two valid cutters
    // for three roles, is still reported.
    if (response.status != ToolRecommendationStatus::Success)
        return true;
    const int withTool = toolCount(response);
    if (withTool == 0)
        return true;
    if (response.results.size() < 2)
        return false;
    return withTool < response.results.size();
}

ToolRecommendationFailureInfo
ToolRecommendationNotifier::makePartialFailureInfo(const ToolRecommendationResponse& response)
{
    // Starts from the response's own record, so its status, toolpath name and reasons carry over;
    // only the message is extended.
    ToolRecommendationFailureInfo info = response.failure;
    if (info.message.isEmpty())
        info.message = noticeText("Some tool roles failed to recommend a matching tool.");
    QStringList missing;
    for (const RecommendedToolResult& result : response.results) {
        if (RecommendedToolValidity::isValidTool(result.tool))
            continue;
        // A result without a role is listed by its operation. One with neither is left out, and a
        // repeated name appears once.
        const QString name = result.role.isEmpty() ? result.operation : result.role;
        if (!name.isEmpty() && !missing.contains(name))
            missing << name;
    }
    if (!missing.isEmpty())
        info.message += noticeText("\nMissing roles: %1").arg(missing.join(QStringLiteral(", ")));
    return info;
}

ToolRecommendationFailureInfo
ToolRecommendationNotifier::failureToReport(const ToolRecommendationResponse& response)
{
    const int withTool = toolCount(response);
    // The same partial case needsFailureNotice detects: some roles served, some not. A failed
    // status or no cutter at all falls through to the response's own record.
    if (response.status == ToolRecommendationStatus::Success && response.results.size() >= 2 &&
        withTool > 0 && withTool < response.results.size())
        return makePartialFailureInfo(response);
    return response.failure;
}

void ToolRecommendationNotifier::showWarning(QWidget* parent, const QString& text)
{
    MyMessageBox::warning(parent, noticeText("Tool Recommendation"), text, QMessageBox::Ok,
                          QMessageBox::NoButton);
}

void ToolRecommendationNotifier::notify(QWidget* parent, const ToolRecommendationResponse& response,
                                        ToolRecommendationNotifyPolicy policy)
{
    if (showsNothing(policy))
        return;
    // A note is shown only when there is no failure to report, so one response never opens two
    // boxes.
    if (!needsFailureNotice(response)) {
        // A cutter that serves with a limit the user should know of.
        if (!response.note.isEmpty())
            showWarning(parent, response.failure.toolpathName.isEmpty()
                                    ? response.note
                                    : QStringLiteral("[%1] %2").arg(response.failure.toolpathName,
                                                                    response.note));
        return;
    }
    ToolRecommendationFailureInfo info = failureToReport(response);
    // Fills in a general sentence when the record carries neither a message nor a reason, so the
    // user still learns that it failed.
    if (info.message.isEmpty() && info.reasons.isEmpty())
        info.message = noticeText("Tool recommendation failed.");
    const QString text = buildUserMessage(info);
    if (!text.isEmpty())
        showWarning(parent, text);
}

QString ToolRecommendationNotifier::buildUserMessage(const ToolRecommendationFailureInfo& info)
{
    QString text = info.message;
    if (text.isEmpty() && !info.reasons.isEmpty())
        text = info.reasons.first();
    // The rules the cutters failed: "none satisfy" alone leaves the user
    // guessing what to change.
    QStringList failed;
    // Skips reasons the text already contains, which covers the first one when it stands in for a
    // missing message. With no message and reasons A and B, the result is A followed by "Rules not
    // met: B".
    for (const QString& reason : info.reasons)
        if (!reason.isEmpty() && !text.contains(reason) && !failed.contains(reason))
            failed << reason;
    if (!failed.isEmpty())
        text += noticeText("\nRules not met: %1").arg(failed.join(QStringLiteral("; ")));
    if (!info.toolpathName.isEmpty())
        text = QStringLiteral("[%1] %2").arg(info.toolpathName, text);
    return text.trimmed();
}

QString
ToolRecommendationNotifier::buildUserMessage(const QList<ToolRecommendationFailureInfo>& infos)
{
    if (infos.isEmpty())
        return QString();
    if (infos.size() == 1)
        return buildUserMessage(infos.first());
    // Only the toolpath names are merged; message and reasons come from the first entry. This
    // suits groups with equal merge keys, where those texts are the same.
    ToolRecommendationFailureInfo merged = infos.first();
    QStringList names;
    for (const ToolRecommendationFailureInfo& info : infos)
        if (!info.toolpathName.isEmpty() && !names.contains(info.toolpathName))
            names << info.toolpathName;
    merged.toolpathName = names.join(QStringLiteral(", "));
    return buildUserMessage(merged);
}

QString ToolRecommendationNotifier::makeFailureMergeKey(const ToolRecommendationFailureInfo& info)
{
    // The toolpath name is left out on purpose: that is what lets two toolpaths with the same
    // cause share a paragraph. Reasons are added in order, so the same reasons in another order
    // make another key.
    QString key = QString::number(static_cast<int>(info.status));
    key += QLatin1Char('|') + info.stage;
    key += QLatin1Char('|') + info.message;
    key += QLatin1Char('|') + QString::number(info.libraryCount);
    key += QLatin1Char('|') + QString::number(info.rejectedCount);
    for (const QString& reason : info.reasons)
        key += QLatin1Char('|') + reason;
    return key;
}

void ToolRecommendationSession::report(const ToolRecommendationResponse& response,
                                       ToolRecommendationNotifyPolicy policy)
{
    if (showsNothing(policy) || !ToolRecommendationNotifier::needsFailureNotice(response))
        return;
    const ToolRecommendationFailureInfo info =
        ToolRecommendationNotifier::failureToReport(response);
    const QString key = makeDedupKey(info);
    // The first record for a key is kept and later ones are dropped, even if their reasons differ.
    if (keys.contains(key))
        return;
    keys.insert(key);
    collected << info;
}

QString ToolRecommendationSession::makeDedupKey(const ToolRecommendationFailureInfo& info) const
{
    // Unlike the merge key, this one includes the toolpath name and omits counts and reasons. The
    // same failure on two toolpaths is therefore collected twice, and flush then joins their
    // names.
    return QString::number(static_cast<int>(info.status)) + QLatin1Char('|') + info.toolpathName +
           QLatin1Char('|') + info.stage + QLatin1Char('|') + info.message;
}

void ToolRecommendationSession::flush(QWidget* parent, bool show)
{
    if (collected.isEmpty())
        return;
    // QString's operator< compares UTF-16 code units, as the order asks.
    std::map<QString, QList<ToolRecommendationFailureInfo>> groups;
    // Paragraphs follow the order of the keys, not of the reports; within a group the toolpath
    // names keep report order.
    for (const ToolRecommendationFailureInfo& info : collected)
        groups[ToolRecommendationNotifier::makeFailureMergeKey(info)] << info;
    QStringList paragraphs;
    for (const auto& group : groups)
        paragraphs << ToolRecommendationNotifier::buildUserMessage(group.second);
    const QString text = paragraphs.join(QStringLiteral("\n\n"));
    // With show false the collected failures are discarded without a box.
    if (!text.isEmpty() && show)
        ToolRecommendationNotifier::showWarning(parent, text);
    clear();
}

void ToolRecommendationSession::clear()
{
    // Both must go: a key left behind would silence the same failure in the next batch.
    collected.clear();
    keys.clear();
}
