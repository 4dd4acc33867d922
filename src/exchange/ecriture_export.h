#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes an export file whole or not at all: the bytes go to a new file
// beside the target, are flushed to the disk and checked, and only then
// replace the target, so a full disk or a refused write leaves the previous
// export as it was. A symbolic link that another user owns is never written
// through (a shared folder such as /tmp could send us over their file).
// Returns the French reason when the file was not written.
std::optional<QString> fctEcrireExport(const QString& chemin, const QByteArray& contenu);

// The French words for a system error number, as the messages say it.
QString fctRaisonSysteme(int erreur);
