// The other uses of the maker's server: file upload with a message, the news
// text and the version check.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kepo {

class IOrderRows;
class Prompter;
class TWebClient;
struct TWebSettings;

enum class TUploadResult {
    Done,        // stored and mailed: "Erfolgreicher FileUpload!"
    NotMailed,   // nothing stored, or stored but the mail was not sent: no message
    Failed,      // "Der FileUpload war nicht erfolgreich!"
};

// UploadButtonClick without the window: uploads file (its name without the
// folder) to the file service and, when it was stored, mails its location
// with the message to the service centre.
TUploadResult UploadFileWithMessage(const QString& file, const QString& message, IOrderRows& rows,
                                    TWebClient& web, Prompter& prompter);

// "/NEWS-" + language + ".txt" when internet access is on; nothing on any failure.
std::optional<QString> LoadNews(TWebClient& web, const QString& language);
// The same without waiting (show step of the main window): show runs with the
// text once it has arrived, never on a failure.
void LoadNewsAsync(TWebClient& web, const QString& language, std::function<void(const QString&)> show);

// Version check: compares "/kepo.txt" exactly with versionText and shows the
// result; shows nothing when the request fails. True when a box was shown.
bool CheckVersion(TWebClient& web, const QString& versionText, Prompter& prompter);

// Text of a server's text file: UTF-8 when the answer says so, else
// Windows-1252.
QString DecodeServerText(const QByteArray& body, const QByteArray& contentType);

}  // namespace kepo
