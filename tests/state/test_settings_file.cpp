// The one reading of the settings files of both programs: a value is the
// text after "=" as typed, and a line that cannot be read is named, never
// passed over with the lines after it.
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "state/Settings.h"
#include "state/SettingsFile.h"

using app::SettingsFile;

class TestSettingsFile : public QObject {
    Q_OBJECT
  private slots:
    void reading_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");    // of [S]
        QTest::addColumn<QString>("value");  // "<none>": no such setting
        QTest::addColumn<int>("faultLine");  // 0: every line can be read
        QTest::newRow("a comma") << QByteArray("[S]\nK=DV0001,2\n") << "K"
                                 << "DV0001,2" << 0;
        QTest::newRow("a semicolon") << QByteArray("[S]\nK=北海道;札幌\n") << "K"
                                     << "北海道;札幌" << 0;
        QTest::newRow("a comma and blanks in quotes")
            << QByteArray("[S]\nK = \" 1-2, 3 \" \n") << "K"
            << " 1-2, 3 " << 0;
        QTest::newRow("a quote inside") << QByteArray("[S]\nK=山田\"建設\"\n") << "K"
                                        << "山田\"建設\"" << 0;
        // A full-width blank around the key or the value (typed with the
        // input method on) is no part of either, one inside the value or
        // inside quotes is.
        QTest::newRow("full-width blanks at the ends")
            << QByteArray("[S]\n　K　=\t　桜川　建設　 \n") << "K"
            << "桜川　建設" << 0;
        QTest::newRow("full-width blanks in quotes")
            << QByteArray("[S]\nK=　\"　桜川建設　\"　\n") << "K"
            << "　桜川建設　" << 0;
        QTest::newRow("blanks and tabs around the key and the value")
            << QByteArray("[S]\n \tK \t= \t01000 \t\n") << "K"
            << "01000" << 0;
        QTest::newRow("a note after blanks, with a byte not of UTF-8")
            << QByteArray("[S]\nK=01000\n  ; \xff\n") << "K"
            << "01000" << 3;
        QTest::newRow("a backslash and an equals sign") << QByteArray("[S]\nK=a\\b=c\n") << "K"
                                                        << "a\\b=c" << 0;
        QTest::newRow("notes, a byte-order mark, CR LF")
            << QByteArray("\xEF\xBB\xBF; note\r\n# note\r\n\r\n[S]\r\nK=v\r\n") << "K"
            << "v" << 0;
        QTest::newRow("the later line holds") << QByteArray("[S]\nK=a\nK=b\n") << "K"
                                              << "b" << 0;
        QTest::newRow("a note after a heading")
            << QByteArray("[S] ; 北海道の設定\nK=01000\n") << "K"
            << "01000" << 0;
        QTest::newRow("names in another case") << QByteArray("[s]\nk=01000\n") << "K"
                                               << "01000" << 0;
        // As the font draws them: full-width letters are the letters.
        QTest::newRow("a heading in full-width letters") << QByteArray("[Ｓ]\nK=01000\n") << "K"
                                                         << "01000" << 0;
        QTest::newRow("CR line ends") << QByteArray("; note\r[S]\rK=01000\r") << "K"
                                      << "01000" << 0;
        // As the settings were written before: sections in name order, a
        // text with "," or ";" in quotes.
        QTest::newRow("as written before")
            << QByteArray("[Company]\nAddress=\"1-2, 3\"\n\n[S]\nK=ドルヴァン建設株式会社\n") << "K"
            << "ドルヴァン建設株式会社" << 0;
        // The lines after an open quote are read all the same; the line
        // itself holds no value.
        QTest::newRow("a quote left open: the line")
            << QByteArray("[S]\nP=\"北海道\nK=01000\n") << "P"
            << "<none>" << 2;
        QTest::newRow("a quote left open: the next line")
            << QByteArray("[S]\nP=\"北海道\nK=01000\n") << "K"
            << "01000" << 2;
        QTest::newRow("a note after the closing quote")
            << QByteArray("[S]\nK=\"1-2\" ; note\n") << "K"
            << "<none>" << 2;
        QTest::newRow("a line without =") << QByteArray("[S]\nMode 11\nK=v\n") << "K"
                                          << "v" << 2;
        QTest::newRow("= without a key") << QByteArray("[S]\n=11\n") << "K"
                                         << "<none>" << 2;
        QTest::newRow("a section left open") << QByteArray("[S\nK=v\n") << "K"
                                             << "<none>" << 1;
        QTest::newRow("text after a heading") << QByteArray("[S] 北海道\nK=v\n") << "K"
                                              << "<none>" << 1;
        QTest::newRow("not UTF-8") << QByteArray("[S]\nK=\x8e\x52\x93\x63\n") << "K"
                                   << "<none>" << 2;
    }
    void reading() {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, faultLine);
        const SettingsFile ini = SettingsFile::parse(file);
        const std::optional<QString> read = ini.find(QStringLiteral("S"), key);
        QCOMPARE(read.value_or(QStringLiteral("<none>")), value);
        QCOMPARE(ini.fault() ? ini.fault()->line : 0, faultLine);
    }

    // The box names the file, the line and its text, and mends it; a
    // password stays unseen.
    void faultMessage_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QString>("unseen");
        QTest::newRow("a quote left open")
            << QByteArray("[Install]\nRegionCode=01000\nPrefecture=\"北海道\n")
            << QStringList{"「/tmp/dorvane.ini」の3行目", "3行目：Prefecture=\"北海道\r",
                           "（Prefecture=\"北海道\"）"}
            << "";
        QTest::newRow("a note after the closing quote")
            << QByteArray("[Company]\nAddress=\"1-2, 3\" ; 本社\n")
            << QStringList{"2行目：Address=\"1-2, 3\" ; 本社\r", "（Address=\"1-2, 3\"）",
                           "（Address=\"\"1-2, 3\" ; 本社\"）"}
            << "";
        QTest::newRow("a password")
            << QByteArray("[Mail]\nPassword=\"pr,og;2024\n")
            << QStringList{"2行目：Password=", "（Password=\"…\"）"} << "pr,og";
        // Whatever line holds it.
        QTest::newRow("a password on a file with CR line ends")
            << QByteArray("[Mail]\rPassword=pr,og;2024\rUser=\"u\r")
            << QStringList{"3行目：User=\"u\r"} << "pr,og";
        // Typed with the input method on: the line as mended holds the key
        // and the value without the full-width blanks around them.
        QTest::newRow("= and blanks in full width")
            << QByteArray("[GradingFtp]\nUser　＝　ftp-user\n")
            << QStringList{"2行目：User　＝　ftp-user\r", "（User=ftp-user）"} << "（User=　";
        QTest::newRow("a password on a line without =")
            << QByteArray("[Mail]\nPassword pr,og;2024\n")
            << QStringList{"2行目：Password （パスワードのため表示しません）", "（Password=…）"}
            << "pr,og";
        QTest::newRow("a password after a heading left open")
            << QByteArray("[Mail Password=pr,og;2024\n") << QStringList{"1行目：[Mail Password="}
            << "pr,og";
        // Only a key the table knows to hold no secret shows its value.
        QTest::newRow("a password under a misspelt key")
            << QByteArray("[Mail]\nPasword=\"pr,og;2024\n")
            << QStringList{"2行目：Pasword=（値は表示しません）", "（Pasword=\"…\"）"} << "pr,og";
        QTest::newRow("a password wrapped onto a line of its own")
            << QByteArray("[Mail]\nPassword=pr,og\n2024 x;y\n")
            << QStringList{"3行目：（この行は表示しません）", "（…）", "（; …）"} << "2024";
        // A heading is never advised into a note while settings follow it:
        // they would belong to the section above.
        QTest::newRow("a heading in full-width brackets")
            << QByteArray("[GradingFtp]\nHost=h\n［Mail］\nUser=u\n")
            << QStringList{"3行目：［Mail］", "（[Mail]）"} << "; ［Mail］";
        QTest::newRow("a heading whose [ is missing")
            << QByteArray("[GradingFtp]\nHost=h\nMail] ; 送受信\nUser=u\n")
            << QStringList{"（[Mail] ; 送受信）"} << "; Mail]";
        QTest::newRow("a section's name alone")
            << QByteArray("[GradingFtp]\nHost=h\nMail\nUser=u\n")
            << QStringList{"3行目：Mail\r", "（[Mail]）"} << "; Mail";
        // Read as it is read in brackets ("[Ma il]" is [Mail]), never as a
        // setting or a note.
        QTest::newRow("a section's name alone with a blank in it")
            << QByteArray("[GradingFtp]\nHost=h\nMa il\nUser=u\n")
            << QStringList{"3行目：Ma il\r", "[Mail] の見出しと思われます", "（[Mail]）"}
            << "; Ma il";
        // In any brackets, or with one of them, its note kept.
        QTest::newRow("a heading in corner brackets")
            << QByteArray("[GradingFtp]\nHost=h\n『Mail』 ; 送受信\nUser=u\n")
            << QStringList{"3行目：『Mail』 ; 送受信\r", "半角の「[」と「]」で囲まれていません",
                           "（[Mail] ; 送受信）"}
            << "（この行は表示しません）";
        QTest::newRow("a heading left open in angle brackets")
            << QByteArray("[GradingFtp]\nHost=h\n〈mail\nUser=u\n")
            << QStringList{"3行目：〈mail\r", "（[Mail]）"} << "; 〈mail";
        // Brackets typed twice are mended into one pair, not into a
        // heading still doubled.
        QTest::newRow("a heading in doubled brackets")
            << QByteArray("[GradingFtp]\nHost=h\n[[Mail]]\nUser=u\n")
            << QStringList{"3行目：[[Mail]]\r", "二重", "（[Mail]）"} << "（[[Mail]";
        QTest::newRow("a heading in doubled lenticular brackets with a note")
            << QByteArray("[GradingFtp]\nHost=h\n【【Mail】】 ; 送受信\nUser=u\n")
            << QStringList{"（[Mail] ; 送受信）"} << "（[【Mail]";
        // A name of no section alone in brackets is a heading all the
        // same: the sections are named, and no note is advised.
        QTest::newRow("a name of no section in corner brackets")
            << QByteArray("[GradingFtp]\nHost=h\n「メール」\nUser=u\n")
            << QStringList{"3行目：「メール」\r", "「メール」という項目はありません",
                           "項目の見出し：[Install]、[Company]"}
            << "（;";
    }
    void faultMessage() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, named);
        QFETCH(QString, unseen);
        const SettingsFile ini = SettingsFile::parse(file);
        QVERIFY(ini.fault());
        const QString text = app::settingsFaultMessage(QStringLiteral("/tmp/dorvane.ini"),
                                                       *ini.fault(), app::installSettingsLayout());
        for (const QString& part : named) QVERIFY2(text.contains(part), qPrintable(text));
        if (!unseen.isEmpty()) QVERIFY2(!text.contains(unseen), qPrintable(text));
    }

    // A line that nothing reads is named by its number, section and key
    // (never its value), with the keys its section takes; a name in another
    // case is the name.
    void unusedLines_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("named");  // empty: every line is used
        // A key a section that holds a password does not know may be the
        // half of one wrapped after its "=", and is not named; in any other
        // section it is.
        QTest::newRow("a key its section does not take")
            << QByteArray("[S]\nK=1\nPasword=pr,og\n")
            << QStringList{"3行目：[S] にない設定名の行があります", "[S] の設定名：K、Password"};
        QTest::newRow("a password wrapped after its =")
            << QByteArray("[S]\nPassword=\npr,og==\n") << QStringList{"3行目：[S] にない設定名"};
        QTest::newRow("a key its section does not take, no password in it")
            << QByteArray("[T]\nX=1\n") << QStringList{"2行目：[T] X という設定はありません"};
        QTest::newRow("a key no section takes above every heading")
            << QByteArray("pr,og=\n[S]\n")
            << QStringList{"1行目：項目の見出し（[S] など）より前に、設定の行があります"};
        QTest::newRow("a section nothing reads")
            << QByteArray("[S]\nK=1\n[Mial]\nPassword=pr,og\n")
            << QStringList{"3行目：[Mial] という項目はありません", "項目の見出し：[S]、[T]"};
        QTest::newRow("a setting above every heading")
            << QByteArray("K=1\n[S]\n")
            << QStringList{"1行目：K は、項目の見出し（[S] など）より前にあります"};
        QTest::newRow("names in another case") << QByteArray("[s]\nk=1\n[t]\n") << QStringList{};
        // A heading put away alone would move the lines under it.
        QTest::newRow("a section nothing reads, over settings")
            << QByteArray("[S]\nK=1\n[Mial]\nPassword=pr,og\n")
            << QStringList{"見出しだけを削除したりメモにしたりすると"};
        // A value is what its key takes, read as typed, or named with
        // what the key takes; nothing after it is a note.
        QTest::newRow("a note after a number")
            << QByteArray("[S]\nN=1 ; 必須\n")
            << QStringList{
                   "2行目：N=1 ; 必須　[S] N の値「1 ; 必須」は使えません。N には1～9の整数",
                   "（N=1）"};
        QTest::newRow("a number out of range, the later line")
            << QByteArray("[S]\nN=1\nN=0\n")
            << QStringList{"・[S] N の2行目「N=1」、3行目「N=0」（3行目が使われています）"};
        // A key written twice: every line of it, whichever would hold, in
        // one step (one of her own stays, the others are made notes, a line
        // of another section is made a note and written at the end under its
        // heading: no step moves a line a number names), and the section
        // the later one may have come from; a password unseen.
        QTest::newRow("a number in full-width digits, an earlier line out of range")
            << QByteArray("[S]\nN=0\nN=　９ \n")
            << QStringList{"二度以上書かれた設定：[S] N（2行）",
                           "・[S] N の2行目「N=0」、3行目「N=　９」（3行目が使われています）"};
        QTest::newRow("a heading made a note: keys written twice")
            << QByteArray("[S]\nK=1\nPassword=pr,og1\n; [T]\nk=2\nPassword=pr,og2\n")
            << QStringList{
                   "二度以上書かれた設定：[S] K（2行）、[S] Password（2行）",
                   "・[S] K の2行目「K=1」、5行目「k=2」（5行目が使われています）：どの行も、その行"
                   "の項目の中にあれば、そのままにする（[S] K の行は、使う一行を残して、ほかは行の"
                   "先頭に「;」を付けてメモにする）。ほかの項目の中にあれば、行の先頭に「;」を付け"
                   "てメモにし、ファイルの終わりに、その項目の見出し（[T]）とその行を書く。\r"
                   "・[S] Password の3行目「Password=…」、6行目「Password=…」（6行目が使われて"
                   "います）：[S] の設定の行は、使う一行を残して、ほかは行の先頭に「;」を付けて"
                   "メモにする。\r",
                   "どの行番号も変わりません"};
        // A line of another section is written again at the end of the file
        // under its heading: no line the box names moves.
        QTest::newRow("a key of another section written twice, last in its section")
            << QByteArray("[S]\nK=1\nPassword=pr,og\nK=2\n[T]\nM=2\n")
            << QStringList{
                   "・[S] K の2行目「K=1」、4行目「K=2」（4行目が使われています）：どの行も、その行"
                   "の項目の中にあれば、そのままにする（[S] K の行は、使う一行を残して、ほかは行の"
                   "先頭に「;」を付けてメモにする）。ほかの項目の中にあれば、行の先頭に「;」を付け"
                   "てメモにし、ファイルの終わりに、その項目の見出し（[T]）とその行を書く。"};
        QTest::newRow("an empty number") << QByteArray("[S]\nN=\n") << QStringList{"2行目：N="};
        // The range is whole copies of the block: deleted, it leaves every
        // line below under the heading it was under (the copy cut short is
        // named next, as keys written twice).
        QTest::newRow("a block written three times, then a part of it")
            << QByteArray(
                   "[S]\nK=1\n[T]\nM=2\n[S]\nK=1\n[T]\nM=2\n[S]\nK=1\n[T]\nM=2\n[S]\nK=1\n"
                   "Password=pr,og\n")
            << QStringList{
                   "・5行目～12行目（8行）を削除する：すぐ上の1行目～4行目と同じ行の繰り返しです"};
        // A setting above every heading is given the heading of each
        // section that takes it; those of the section of the line above
        // them go under that line's heading, in its step.
        QTest::newRow("settings above every heading")
            << QByteArray("N=3\nPassword=pr,og\nK=1\n[T]\nM=2\n")
            << QStringList{
                   "・3行目：K は、項目の見出し（[S] など）より前にあります。　［[S] の設定であれ"
                   "ば、3行目の前に [S] の見出しを書く／[T] の設定であれば、3行目の前に [T] の"
                   "見出しを書く］\r"
                   "・1行目～2行目：N、Password は、項目の見出し（[S] など）より前にあります。"
                   "　［[S] の設定であれば、1行目の前に [S] の見出しを書く］"};
        // A damaged file of up to the bound: the box names its first lines
        // from the top and how many more, and is on the screen at once.
        // ("%n" in a group: its number, so that no two groups are alike.)
        auto megabyte = [](QByteArray file, const QByteArray& group) {
            for (int n = 0;; ++n) {
                const QByteArray next = QByteArray(group).replace("%n", QByteArray::number(n));
                if (file.size() + next.size() > app::kSettingsFileMaxBytes) return file;
                file += next;
            }
        };
        // A block pasted again and again is named as one range.
        QTest::newRow("1 MB of keys written twice")
            << megabyte("[S]\n", "K=1\nPassword=pr,og\n")
            << QStringList{
                   "・4行目～110377行目（110374行）を削除する：すぐ上の2行目～3行目と同じ行の繰り返"
                   "し"
                   "です",
                   "繰り返しの所はまとめて削除し"};
        QTest::newRow("1 MB of unused lines") << megabyte("[T]\n", "X=1\n")
                                              << QStringList{
                                                     "・3行目～262144行目（262142行）を削除する：す"
                                                     "ぐ上の2行目と同じ行の繰り返しです"};
        QTest::newRow("1 MB of misspelt headings")
            << megabyte({}, "[Mial]\nM=2\n")
            << QStringList{
                   "・3行目～190650行目（190648行）を削除する：すぐ上の1行目～2行目と同じ行の"
                   "繰り返しです"};
        QTest::newRow("1 MB of keys written twice, each with a value of its own")
            << megabyte("[S]\n", "K=%n\n")
            << QStringList{"・[S] K の2行目「K=0」、3行目「K=1」",
                           "、128854行目「K=128852」（128854行目が使われています）",
                           "このほかにも、二度以上書かれた設定の行が"};
        // A box of more lines than it lists names the keys of accounts
        // first: a password written twice is not left for a later box
        // behind a key held down.
        QTest::newRow("a password written twice below a key written twelve times")
            << QByteArray(
                   "[S]\nK=1\nK=2\nK=3\nK=4\nK=5\nK=6\nK=7\nK=8\nK=9\nK=10\nK=11\nK=12\n"
                   "Password=pr,og\nPassword=pr,og2\n")
            << QStringList{"二度以上書かれた設定：[S] K（12行）、[S] Password（2行）",
                           "。\r・[S] Password の14行目「Password=…」、15行目「Password=…」"
                           "（15行目が使われています）",
                           "このほかにも、二度以上書かれた設定の行が12行あります"};
        QTest::newRow("1 MB of unused lines, each with a key of its own")
            << megabyte("[T]\n", "X%n=1\n")
            << QStringList{
                   "・11行目：[T] X9 という設定はありません。設定名を直すか、要らない行で"
                   "あれば削除する。\r・10行目：",
                   "このほかにも、使われない行が"};
        // One line of a megabyte (a key held down): shown by its start and
        // how many characters it has.
        QTest::newRow("a value of 1 MB")
            << QByteArray("[S]\nN=2" + QString(349297, QChar(u'５')).toUtf8() + "\n")
            << QStringList{"2行目：N=2５５５", "…（全349,300文字）　[S] N の値「2５５５",
                           "…（全349,298文字）」は使えません"};
        QTest::newRow("a misspelt heading of 1 MB")
            << QByteArray("[S]\nK=1\n[Mial" + QByteArray(1024 * 1023, 'l') + "]\nM=2\n")
            << QStringList{"3行目：[Mialllll", "…（全1,047,556文字）] という項目はありません"};
        QTest::newRow("a misspelt key of 1 MB")
            << QByteArray("[T]\nMm" + QByteArray(1024 * 1023, 'm') + "=2\n")
            << QStringList{"2行目：[T] Mmmm", "…（全1,047,554文字） という設定はありません"};
        // Another section's keys under a heading: the heading missing
        // above them is named, with where it goes, by its number and its
        // line; where the lines right above may belong to either section,
        // the box asks whose they are, with the place of each answer.
        // A line of both below them is asked about on its own; the heading
        // leaves the lines after them in their section: its section's
        // heading is written again above them, in the same first step, and
        // the steps after it have the numbers the file then has.
        QTest::newRow("another section's keys under a heading made a note")
            << QByteArray("[S]\nK=1\n; [T]\nM=2\nK=3\nPassword=pr,og\n")
            << QStringList{
                   "4行目～5行目：M、K は、[T] の設定名です（M は [S] にはありません）",
                   "・次の各行を、①から順に直す（どの行番号も、そこに来たときの番号です）：①6行目"
                   "「Password=…」の前に、[S] の見出しをもう一度書く（[S]）、それから4行目「M=2」"
                   "の前に、[T] の見出しを書く（[T]）。②6行目「K=3」は、[S] と [T] のどちらの設定"
                   "か：[S] のものであれば、6行目をその下の [S] の見出しのすぐ下へ移す。[T] の"
                   "ものであれば、そのままにする。"};
        QTest::newRow("another section's key below a key of both")
            << QByteArray("[S]\nPassword=pr,og\nK=1\nM=2\n")
            << QStringList{
                   "4行目：M は、[T] の設定名です",
                   "・次の各行を、①から順に直す（どの行番号も、そこに来たときの番号です）：①"
                   "4行目「M=2」の前に、[T] の見出しを書く（[T]）。②3行目「K=1」は、[S] と "
                   "[T] のどちらの設定か：[S] のものであれば、そのままにする。[T] のもので"
                   "あれば、3行目をその下の [T] の見出しのすぐ下へ移す。",
                   "この設定ファイルからは分かりません"};
    }
    void unusedLines() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, named);
        using app::SettingKind;
        const app::SettingKey k{QStringLiteral("K"), SettingKind::Text, 0, 0, {}, {}};
        const app::SettingsLayout layout{
            {QStringLiteral("S"),
             {k,
              {QStringLiteral("Password"), SettingKind::Secret, 0, 0, {}, {}},
              {QStringLiteral("N"), SettingKind::Number, 1, 9, {}, QStringLiteral("1～9の整数")}}},
            {QStringLiteral("T"), {k, {QStringLiteral("M"), SettingKind::Text, 0, 0, {}, {}}}}};
        const QString text = app::settingsFileProblem(QStringLiteral("/tmp/dorvane.ini"),
                                                      SettingsFile::parse(file), layout);
        QCOMPARE(text.isEmpty(), named.isEmpty());
        for (const QString& part : named)
            QVERIFY2(text.contains(part), qPrintable(text.left(4000)));
        QVERIFY2(!text.contains(QStringLiteral("pr,og")), qPrintable(text.left(4000)));
        // On the screen at once: Qt lays out the whole text of a box
        // before it draws it, and a box of megabytes was not drawn for
        // minutes.
        QVERIFY2(text.size() < 2000 && text.count(QLatin1Char('\r')) < 30,
                 qPrintable(QStringLiteral("%1 characters, %2 lines")
                                .arg(text.size())
                                .arg(text.count(QLatin1Char('\r')) + 1)));
    }

    // A file that is there but cannot be read is a fault, never a file
    // without settings; a missing one is. Nothing but a plain file within
    // a bound is read: a pipe would hold the start, a device fill the
    // memory.
    // Two accounts may share one password, each written once in its own
    // section: no box. The same password pasted with the [Mail] heading
    // again and again, the last paste cut short after it, is asked about
    // in the step that deletes the copies: with them gone, nothing else
    // would tell it from a shared one.
    void accountsThatShareAPassword_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("named");  // empty: no box
        const QByteArray ftp =
            "[GradingFtp]\nHost=ftp.example.jp\nUser=ftp-user\nPassword=kaku2024x\n";
        const QByteArray mail = "Send=smtp://mail.example.jp:587\nUser=office-mail@example.jp\n";
        QTest::newRow("written once in each section")
            << ftp + "[Mail]\n" + mail + "Password=kaku2024x\n"
            << QStringList{};
        QTest::newRow("pasted with the heading, the last paste cut short")
            << ftp + QByteArray("[Mail]\nPassword=kaku2024x\n").repeated(3) + "[Mail] \n" + mail
            << QStringList{
                   "・次の各行を、①から順に直す（どの行番号も、そこに来たときの番号です）："
                   "①6行目～9行目（4行）を削除する：すぐ上の4行目～5行目と同じ行の繰り返しです。"
                   "②6行目「Password=…」は、[GradingFtp] と [Mail] のどちらのアカウントのものか："
                   "[GradingFtp] のものであれば、削除する（4行目と同じ行で、その繰り返しです）。"
                   "[Mail] のものであれば、そのままにする。"};
    }
    void accountsThatShareAPassword() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, named);
        const QString text =
            app::settingsFileProblem(QStringLiteral("/tmp/dorvane.ini"), SettingsFile::parse(file),
                                     app::installSettingsLayout());
        QCOMPARE(text.isEmpty(), named.isEmpty());
        for (const QString& part : named) QVERIFY2(text.contains(part), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("kaku2024x")), qPrintable(text));
    }

    void aFileThatCannotBeReadIsAFault_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder"
                                  << "通常のファイルではありません";
        QTest::newRow("a link to a pipe") << "pipe"
                                          << "通常のファイルではありません";
        QTest::newRow("a link to /dev/zero") << "/dev/zero"
                                             << "通常のファイルではありません";
        QTest::newRow("a file past the bound") << "large"
                                               << "ファイルが大きすぎます";
    }
    void aFileThatCannotBeReadIsAFault() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dorvane.ini"));
        QVERIFY(app::readSettings(path).ok());
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dorvane.ini")));
        } else if (kind == QLatin1String("pipe")) {
            const QString pipe = dir.filePath(QStringLiteral("pipe"));
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, path));
        } else if (kind == QLatin1String("large")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray note = "; " + QByteArray(1021, 'x') + '\n';
            for (int i = 0; i <= 1024; ++i) QCOMPARE(f.write(note), qint64(note.size()));
        } else {
            QVERIFY(QFile::link(kind, path));
        }
        const QString text = app::readSettings(path, app::SettingsCheck::AtStart).problem;
        QVERIFY2(
            text.contains(QStringLiteral("「%1」を読み込めないため、起動できません").arg(path)),
            qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
    }

    // What is written reads back the same, on a line a person can read.
    void writing_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("a comma and a semicolon") << "pr,og;2024" << QByteArray("K=pr,og;2024");
        QTest::newRow("blanks at the ends") << " a b " << QByteArray("K=\" a b \"");
        QTest::newRow("a quote first") << "\"a" << QByteArray("K=\"\"a\"");
        QTest::newRow("in quotes") << "\"a\"" << QByteArray("K=\"\"a\"\"");
        // (Without the quotes they would be read as no part of the value.)
        QTest::newRow("full-width blanks") << "　桜川建設　" << QByteArray("K=\"　桜川建設　\"");
        QTest::newRow("empty") << "" << QByteArray("K=");
    }
    void writing() {
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        SettingsFile ini;
        QVERIFY(ini.setValue(QStringLiteral("S"), QStringLiteral("K"), value));
        QCOMPARE(ini.bytes(), "[S]\n" + line + "\n");
        QCOMPARE(SettingsFile::parse(ini.bytes()).value(QStringLiteral("S"), QStringLiteral("K")),
                 value);
    }

    // A value set replaces its key's line (one that could not be read
    // too) or joins its section; every other line stays as it was.
    void writingKeepsTheRestOfTheFile() {
        SettingsFile ini = SettingsFile::parse(
            "\xEF\xBB\xBF; 設定\r\n[Install]\r\nMode=1\r\nPrefecture=\"北海道\r\n\r\n[Company]\r\n"
            "Unit=1\r\n");
        QVERIFY(ini.setValue(QStringLiteral("Install"), QStringLiteral("Prefecture"),
                             QStringLiteral("北海道")));
        QVERIFY(ini.setValue(QStringLiteral("Install"), QStringLiteral("UserID"),
                             QStringLiteral("DV0001,2")));
        QVERIFY(ini.setValue(QStringLiteral("Mail"), QStringLiteral("User"), QStringLiteral("u")));
        QCOMPARE(
            ini.bytes(),
            QByteArray("\xEF\xBB\xBF; 設定\r\n[Install]\r\nMode=1\r\nPrefecture=北海道\r\n"
                       "UserID=DV0001,2\r\n\r\n[Company]\r\nUnit=1\r\n\r\n[Mail]\r\nUser=u\r\n"));
        QVERIFY(!SettingsFile::parse(ini.bytes()).fault());
        // What one line cannot hold is refused, and nothing changes.
        QVERIFY(!ini.setValue(QStringLiteral("Install"), QStringLiteral("Mode"),
                              QStringLiteral("1\r\n[Other]")));
        QVERIFY(
            !ini.setValue(QStringLiteral("Install"), QStringLiteral("A=B"), QStringLiteral("1")));
        QCOMPARE(ini.value(QStringLiteral("Install"), QStringLiteral("Mode")), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
