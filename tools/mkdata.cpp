// Writes one keyed data file from SQL text files, for the template files
// that ship with the program: mkdata <out.dat> <file.sql>...
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "database/Database.h"
#include "platform/FileOps.h"

// Runs the SQL files in argument order inside one transaction on a temporary file, and renames
// that over the target only after the commit. A script that fails therefore leaves an earlier
// output file in place. Wrong usage returns 2, a failure 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: mkdata <out.dat> <file.sql>...\n");
        return 2;
    }
    const QString out = args.at(1);
    const QString tmp = db::temporaryPathBeside(out);
    try {
        {
            // The inner block destroys the transaction, then the connection, before renameOver
            // touches the file.
            db::Connection c = db::Connection::open(tmp, db::Connection::Mode::Create);
            db::Transaction t(c);
            // Scripts start at index 2: with two of them args.size() is 4, and i takes 2 and 3.
            for (int i = 2; i < args.size(); ++i) {
                QFile f(args.at(i));
                if (!f.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "mkdata: cannot read %s\n", qPrintable(args.at(i)));
                    QFile::remove(tmp);
                    return 1;
                }
                try {
                    c.exec(QString::fromUtf8(f.readAll()));
                } catch (const db::Error& e) {
                    std::fprintf(stderr, "mkdata: %s: %s\n", qPrintable(args.at(i)), e.what());
                    // Rethrown so the outer handler removes the temporary file; only here is the
                    // script's name known.
                    throw;
                }
            }
            t.commit();
        }
        QString error;
        if (!db::renameOver(tmp, out, db::Access::Kept, &error)) throw db::Error(0, error);
    } catch (const db::Error&) {
        QFile::remove(tmp);
        return 1;
    }
    return 0;
}
