/*
 * Uses a TWebClient for three tasks: uploading a file and mailing where it was stored, fetching
 * the news text, and comparing the server's version file with the running version. The upload
 * makes two file-service calls in sequence: UploadFile with the file's name and bytes, then
 * SendMail with the location that UploadFile returned. A failed step ends the upload with one
 * error box through the prompter. Server text files are decoded by DecodeServerText.
 */
#include "order_exchange/web_services.h"

#include "localization/texts.h"
#include "order_exchange/online_order.h"
#include "order_exchange/web_client.h"
#include "platform/prompter.h"
#include "platform/text_file.h"

#include <QFileInfo>

namespace kepo {

TUploadResult UploadFileWithMessage(const QString& file, const QString& message, IOrderRows& rows,
                                    TWebClient& web, Prompter& prompter)
{
    const auto failed = [&prompter] {
        prompter.error(Misc(QStringLiteral("Der FileUpload war nicht erfolgreich!"),
                            QStringLiteral("_t_Upload_failed")));
        return TUploadResult::Failed;
    };
    TClientData client;
    QByteArray bytes;
    QString error;
    // The client data and the file are read before anything is sent. If either fails, the failure
    // box is shown without any request.
    if (!rows.ReadClient(client) || !ReadAttachment(file, bytes, error))
        return failed();
    const QString sender = client.clientid + QStringLiteral(" - ") + client.clientName;

    const TWebClient::Reply stored =
        web.Call(FileService(), QStringLiteral("UploadFile"),
                 {TSoapParam::Text(QStringLiteral("afilename"), QFileInfo(file).fileName()),
                  TSoapParam::File(QStringLiteral("afile"), bytes)});
    if (!stored.ok())
        return failed();
    // An Ok reply with an empty value counts as nothing stored, so no mail is sent and no box is
    // shown.
    if (stored.value.isEmpty())
        return TUploadResult::NotMailed;

    bool mailed = false;
    const TWebClient::Reply mail =
        web.CallBoolean(FileService(), QStringLiteral("SendMail"),
                        {TSoapParam::Text(QStringLiteral("AName"), client.responsemail),
                         TSoapParam::Text(QStringLiteral("AClientID"), sender),
                         TSoapParam::Text(QStringLiteral("AMessage"), message),
                         TSoapParam::Text(QStringLiteral("AUrl"), stored.value)},
                        mailed);
    if (!mail.ok())
        return failed();
    // SendMail answering false gives NotMailed, not Failed, so no box appears.
    if (!mailed)
        return TUploadResult::NotMailed;
    prompter.inform(Misc(QStringLiteral("Erfolgreicher FileUpload!"), QStringLiteral("_t_Upload_done")));
    return TUploadResult::Done;
}

QString DecodeServerText(const QByteArray& body, const QByteArray& contentType)
{
    // Only an explicit UTF-8 charset, in any case, selects UTF-8. Any other charset, or none, goes
    // to FromAnsi.
    if (contentType.toLower().contains("charset=utf-8"))
        return QString::fromUtf8(body);
    return FromAnsi(body);
}

namespace {

QString NewsPath(const QString& language)
{
    return QStringLiteral("/NEWS-") + language + QStringLiteral(".txt");
}

}  // namespace

void LoadNewsAsync(TWebClient& web, const QString& language, std::function<void(const QString&)> show)
{
    // With internet access off, nothing is requested and show is never called. Failures also stay
    // silent.
    if (!web.Settings().internetAccess)
        return;
    web.GetAsync(NewsPath(language), [show = std::move(show)](const TWebClient::Reply& r) {
        if (r.ok())
            show(DecodeServerText(r.body, r.contentType));
    });
}

std::optional<QString> LoadNews(TWebClient& web, const QString& language)
{
    if (!web.Settings().internetAccess)
        return std::nullopt;
    const TWebClient::Reply r = web.Get(NewsPath(language));
    if (!r.ok())
        return std::nullopt;
    return DecodeServerText(r.body, r.contentType);
}

bool CheckVersion(TWebClient& web, const QString& versionText, Prompter& prompter)
{
    const TWebClient::Reply r = web.Get(QStringLiteral("/kepo.txt"));
    if (!r.ok())
        return false;
    const QString current = DecodeServerText(r.body, r.contentType);
    // The comparison is exact, with whitespace and line breaks included.
    if (current != versionText)
        prompter.inform(Misc(QStringLiteral("Ihre KEPO Version ist nicht mehr aktuell! "),
                             QStringLiteral("_t_Update_urgent")) +
                        QStringLiteral("\r\nUpdate: ") + web.Settings().webAddress);
    else
        prompter.inform(Misc(QStringLiteral("Ihre KEPO Version ist aktuell! "), QStringLiteral("_t_Update_done")) +
                        QStringLiteral("\r\n") + current);
    return true;
}

}  // namespace kepo
