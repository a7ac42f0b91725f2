#pragma once

#include <QCoreApplication>
#include <QString>

// A member's path inside the pack, as the zip and SHA256SUMS carry it: a
// client unpacks it, with unzip or by hand, and checks it with sha256sum,
// so it must stay inside the folder it is unpacked to and be one line.
class MemberName
{
    Q_DECLARE_TR_FUNCTIONS(MemberName)

public:
    // Why name cannot be a member (empty, a ".." segment, a leading "/", a
    // backslash, a control character), translated; empty when it can.
    static QString refusal(const QString& name);
};
