/*
 * Turns a message into an encoded mailto: address that goes out through OpenDocument; the
 * clipboard functions work independently of it.
 */
#include "platform/desktop/mail.h"

#include "platform/desktop/launcher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>

namespace platform {

QString MailtoAddress(const QString& to, const QString& subject, const QString& body) {
  QUrl url;
  url.setScheme("mailto");
  url.setPath(to);
  QUrlQuery query;
  // Encoded beforehand because the query reads percent sequences as already encoded: a typed "%41"
  // goes in as "%2541" and does not become "A".
  query.addQueryItem("subject", QString::fromLatin1(QUrl::toPercentEncoding(subject)));
  if (!body.isEmpty()) query.addQueryItem("body", QString::fromLatin1(QUrl::toPercentEncoding(body)));
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded);
}

bool ComposeMail(const QString& to, const QString& subject, const QString& body) {
  // Strict parsing suits an address already fully encoded; an invalid one makes OpenDocument
  // return false.
  return OpenDocument(QUrl(MailtoAddress(to, subject, body), QUrl::StrictMode));
}

bool SetClipboardText(const QString& text) {
  QClipboard* clip = QGuiApplication::clipboard();
  if (!clip) return false;
  clip->clear();
  clip->setText(text);
  return true;
}

QString ClipboardText() {
  QClipboard* clip = QGuiApplication::clipboard();
  return clip ? clip->text() : QString();
}

}  // namespace platform
