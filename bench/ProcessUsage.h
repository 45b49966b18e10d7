// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// CPU time (user + system, in nanoseconds from the scheduler, not in clock
// ticks) and wake-ups (voluntary context switches) of every thread of a
// process so far, read from /proc. Two readings subtracted give a span.
struct ProcessUsage {
    double cpu = 0; // seconds
    long long wakes = 0;

    static ProcessUsage Of(qint64 pid)
    {
        ProcessUsage usage;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
            if (schedstat.open(QIODevice::ReadOnly))
                usage.cpu += static_cast<double>(schedstat.readAll().split(' ').value(0).toLongLong()) / 1e9;
            QFile status(tasks.filePath(task + QStringLiteral("/status")));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:"))
                    usage.wakes += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        return usage;
    }

    friend ProcessUsage operator-(const ProcessUsage& a, const ProcessUsage& b)
    {
        return {a.cpu - b.cpu, a.wakes - b.wakes};
    }
};
