-- Company data file: every table of a company's data set.
-- Run first when the seed "dorv_set.dat" and the statement file "dorv_tmp.dat"
-- are generated; the rows of the seed follow in set_rows.sql.
--
-- Kinds: whole numbers and yes/no INTEGER (yes = 1, no = 0, readers take any
-- non-zero value as yes), yen amounts and single-precision values REAL, the
-- W element values NUMERIC (codes, counts, years, points and thousand-yen
-- amounts side by side). Every non-key column may be Null; readers take Null
-- as 0, as empty text or as no.

-- The company record: exactly one row once the first run or the registration
-- of a client company has written it.
CREATE TABLE jigyo_mas (
    管理No INTEGER,
    地域CD TEXT,
    地域名 TEXT,
    事業所名 TEXT,
    事業所カナ名 TEXT,
    代表者名 TEXT,
    代表者役職 TEXT,
    法人個人識別 INTEGER,
    郵便番号1 TEXT,
    郵便番号2 TEXT,
    所在地 TEXT,
    ビル名 TEXT,
    担当者名 TEXT,
    電話番号 TEXT,
    Fax番号 TEXT,
    EMail TEXT,
    決算期開始年 INTEGER,
    決算期開始月 INTEGER,
    決算期開始日 INTEGER,
    決算期終了年 INTEGER,
    決算期終了月 INTEGER,
    決算期終了日 INTEGER,
    許可番号1 TEXT,
    許可番号2 TEXT,
    許可番号3 TEXT,
    許可番号4 TEXT,
    処理決算期 INTEGER,
    単位 INTEGER,
    UserID TEXT
);

-- A fiscal period exists when it has a row here.
CREATE TABLE Ks_Ki (
    決算期 INTEGER PRIMARY KEY
);

-- The construction financial statements, one row per period and line.
-- The key columns stay nullable: a new data set copies the template lines
-- first and gives them their period in a second step.
-- The yes/no flags default to no, so a line copied without a flag neither
-- enters a class sum by accident nor disappears from the sheets.
CREATE TABLE Ks_Zaihyo (
    決算期 INTEGER,
    建設科目CD INTEGER,
    並び順 INTEGER,
    科目分類No INTEGER,
    科目分類識別 TEXT,
    建設科目名 TEXT,
    正負識別 TEXT,
    内部処理正負 INTEGER,
    集計識別 INTEGER DEFAULT 0,
    科目編集識別 INTEGER DEFAULT 0,
    金額編集識別 INTEGER DEFAULT 0,
    非表示識別 INTEGER DEFAULT 0,
    非印刷識別 INTEGER DEFAULT 0,
    貸借正負 INTEGER,
    金額 REAL,
    借方 REAL,
    貸方 REAL,
    改善後残高 REAL,
    仮金額 REAL,
    個人科目名 TEXT,
    個人非表示識別 INTEGER DEFAULT 0,
    個人非印刷識別 INTEGER DEFAULT 0,
    法人科目名 TEXT,
    法人非表示識別 INTEGER DEFAULT 0,
    法人非印刷識別 INTEGER DEFAULT 0,
    借方1 REAL,
    借方2 REAL,
    借方3 REAL,
    貸方1 REAL,
    貸方2 REAL,
    貸方3 REAL,
    改善後残高1 REAL,
    改善後残高2 REAL,
    改善後残高3 REAL,
    UNIQUE (決算期, 建設科目CD)
);

-- Class names printed beside the statement lines; the rows come separately.
CREATE TABLE KmkBunrui (科目分類識別 TEXT PRIMARY KEY, 分類名 TEXT);

-- Statement lines of the same shape as Ks_Zaihyo; nothing reads or writes
-- them, the table only has to be there.
CREATE TABLE Ip_Zaihyo (
    決算期 INTEGER,
    建設科目CD INTEGER,
    並び順 INTEGER,
    科目分類No INTEGER,
    科目分類識別 TEXT,
    建設科目名 TEXT,
    正負識別 TEXT,
    内部処理正負 INTEGER,
    集計識別 INTEGER DEFAULT 0,
    科目編集識別 INTEGER DEFAULT 0,
    金額編集識別 INTEGER DEFAULT 0,
    非表示識別 INTEGER DEFAULT 0,
    非印刷識別 INTEGER DEFAULT 0,
    貸借正負 INTEGER,
    金額 REAL,
    借方 REAL,
    貸方 REAL,
    改善後残高 REAL,
    仮金額 REAL,
    個人科目名 TEXT,
    個人非表示識別 INTEGER DEFAULT 0,
    個人非印刷識別 INTEGER DEFAULT 0,
    法人科目名 TEXT,
    法人非表示識別 INTEGER DEFAULT 0,
    法人非印刷識別 INTEGER DEFAULT 0,
    借方1 REAL,
    借方2 REAL,
    借方3 REAL,
    貸方1 REAL,
    貸方2 REAL,
    貸方3 REAL,
    改善後残高1 REAL,
    改善後残高2 REAL,
    改善後残高3 REAL,
    UNIQUE (決算期, 建設科目CD)
);

-- Applied schema patches and data marks, one row per number (per file).
CREATE TABLE sys_info (
    Info_No INTEGER PRIMARY KEY,
    Info_Date TEXT,
    Info TEXT
);

-- Grading-simulation inputs per ordering body; no period, so they serve
-- every period of the company.
CREATE TABLE Hatu_dt (
    市町村CD INTEGER PRIMARY KEY,
    付与点数 INTEGER,
    最高点数 INTEGER,
    下水道額 INTEGER,
    とび土木分 INTEGER,
    市内外識別 INTEGER
);

-- Page settings per report number; margins in millimetres, the preview page
-- size in twips at zoom 1.
CREATE TABLE Report_Info (
    レポートNo INTEGER PRIMARY KEY,
    書式名称 TEXT,
    オブジェクト名 TEXT,
    上余白 REAL,
    左余白 REAL,
    用紙サイズ INTEGER,
    用紙向き INTEGER,
    用紙高 REAL,
    用紙幅 REAL
);

-- Question and advice per period and screen; travels with the data file to
-- the consulting service and back.
CREATE TABLE QandA (
    決算期 INTEGER,
    QNo INTEGER,
    タイトル TEXT,
    質問 TEXT,
    アドバイス TEXT,
    UNIQUE (決算期, QNo)
);

-- Completed amounts, prime-contract amounts, staff and scores per period and
-- work-type position (0 to 33), once per calculation case. Amounts in
-- thousand yen. 技術者6 and its case copies are part of the table from the
-- start; sys_info row 21 in the seed records that, so the column-adding
-- patch never runs on a file made from the seed.
CREATE TABLE Kandaka_Gj (
    決算期 INTEGER,
    工種CD INTEGER,
    工種略 TEXT,
    -- current state
    完工高前々期 INTEGER,
    完工高前期 INTEGER,
    完工高基準 INTEGER,
    完工高前平均 INTEGER,
    完工高平均 INTEGER,
    評点X1 INTEGER,
    技術者1 INTEGER,
    技術者2 INTEGER,
    技術者3 INTEGER,
    技術者4 INTEGER,
    技術者5 INTEGER,
    評点Z1 INTEGER,
    元請完工高前々期 INTEGER,
    元請完工高前期 INTEGER,
    元請完工高基準 INTEGER,
    元請完工高前平均 INTEGER,
    元請完工高平均 INTEGER,
    評点Z2 INTEGER,
    評点Z INTEGER,
    総合評点P INTEGER,
    技術者6 INTEGER,
    -- working improvement case
    改0完工高前々期 INTEGER,
    改0完工高前期 INTEGER,
    改0完工高基準 INTEGER,
    改0完工高前平均 INTEGER,
    改0完工高平均 INTEGER,
    改0評点X1 INTEGER,
    改0技術者1 INTEGER,
    改0技術者2 INTEGER,
    改0技術者3 INTEGER,
    改0技術者4 INTEGER,
    改0技術者5 INTEGER,
    改0評点Z1 INTEGER,
    改0元請完工高前々期 INTEGER,
    改0元請完工高前期 INTEGER,
    改0元請完工高基準 INTEGER,
    改0元請完工高前平均 INTEGER,
    改0元請完工高平均 INTEGER,
    改0評点Z2 INTEGER,
    改0評点Z INTEGER,
    改0総合評点P INTEGER,
    改0技術者6 INTEGER,
    -- saved copy 1
    改1完工高前々期 INTEGER,
    改1完工高前期 INTEGER,
    改1完工高基準 INTEGER,
    改1完工高前平均 INTEGER,
    改1完工高平均 INTEGER,
    改1評点X1 INTEGER,
    改1技術者1 INTEGER,
    改1技術者2 INTEGER,
    改1技術者3 INTEGER,
    改1技術者4 INTEGER,
    改1技術者5 INTEGER,
    改1評点Z1 INTEGER,
    改1元請完工高前々期 INTEGER,
    改1元請完工高前期 INTEGER,
    改1元請完工高基準 INTEGER,
    改1元請完工高前平均 INTEGER,
    改1元請完工高平均 INTEGER,
    改1評点Z2 INTEGER,
    改1評点Z INTEGER,
    改1総合評点P INTEGER,
    改1技術者6 INTEGER,
    -- saved copy 2
    改2完工高前々期 INTEGER,
    改2完工高前期 INTEGER,
    改2完工高基準 INTEGER,
    改2完工高前平均 INTEGER,
    改2完工高平均 INTEGER,
    改2評点X1 INTEGER,
    改2技術者1 INTEGER,
    改2技術者2 INTEGER,
    改2技術者3 INTEGER,
    改2技術者4 INTEGER,
    改2技術者5 INTEGER,
    改2評点Z1 INTEGER,
    改2元請完工高前々期 INTEGER,
    改2元請完工高前期 INTEGER,
    改2元請完工高基準 INTEGER,
    改2元請完工高前平均 INTEGER,
    改2元請完工高平均 INTEGER,
    改2評点Z2 INTEGER,
    改2評点Z INTEGER,
    改2総合評点P INTEGER,
    改2技術者6 INTEGER,
    -- saved copy 3
    改3完工高前々期 INTEGER,
    改3完工高前期 INTEGER,
    改3完工高基準 INTEGER,
    改3完工高前平均 INTEGER,
    改3完工高平均 INTEGER,
    改3評点X1 INTEGER,
    改3技術者1 INTEGER,
    改3技術者2 INTEGER,
    改3技術者3 INTEGER,
    改3技術者4 INTEGER,
    改3技術者5 INTEGER,
    改3評点Z1 INTEGER,
    改3元請完工高前々期 INTEGER,
    改3元請完工高前期 INTEGER,
    改3元請完工高基準 INTEGER,
    改3元請完工高前平均 INTEGER,
    改3元請完工高平均 INTEGER,
    改3評点Z2 INTEGER,
    改3評点Z INTEGER,
    改3総合評点P INTEGER,
    改3技術者6 INTEGER,
    -- older staff columns: kept and cleared, never calculated
    技術者1前期 INTEGER,
    技術者2前期 INTEGER,
    技術者他前期 INTEGER,
    技術者1基準 INTEGER,
    技術者2基準 INTEGER,
    技術者他基準 INTEGER,
    技術者1平均 INTEGER,
    技術者2平均 INTEGER,
    技術者他平均 INTEGER,
    UNIQUE (決算期, 工種CD)
);

-- Work-type tables of the older layout; the legal-form conversion still
-- clears and trims them, so they must exist with these columns.
CREATE TABLE Kandaka_Kz (
    決算期 INTEGER,
    工種CD INTEGER,
    工種略 TEXT,
    完工高前々期 INTEGER,
    完工高前期 INTEGER,
    完工高前平均 INTEGER,
    完工高基準 INTEGER,
    完工高平均 INTEGER,
    評点X1 INTEGER,
    技術者1前期 INTEGER,
    技術者2前期 INTEGER,
    技術者他前期 INTEGER,
    技術者1基準 INTEGER,
    技術者2基準 INTEGER,
    技術者他基準 INTEGER,
    技術者1平均 INTEGER,
    技術者2平均 INTEGER,
    技術者他平均 INTEGER,
    評点Z INTEGER,
    総合評点P INTEGER,
    -- Read by the X1/Z/P check data outside the current-state mode; kept so
    -- that such a read finds empty values instead of failing.
    評点Z1 INTEGER,
    元請完工高前々期 INTEGER,
    元請完工高前期 INTEGER,
    元請完工高基準 INTEGER,
    UNIQUE (決算期, 工種CD)
);

CREATE TABLE Kandaka_KzF (
    決算期 INTEGER,
    工種CD INTEGER,
    工種略 TEXT,
    完工高前々期 INTEGER,
    完工高前期 INTEGER,
    完工高前平均 INTEGER,
    完工高基準 INTEGER,
    完工高平均 INTEGER,
    評点X1 INTEGER,
    技術者1前期 INTEGER,
    技術者2前期 INTEGER,
    技術者他前期 INTEGER,
    技術者1基準 INTEGER,
    技術者2基準 INTEGER,
    技術者他基準 INTEGER,
    技術者1平均 INTEGER,
    技術者2平均 INTEGER,
    技術者他平均 INTEGER,
    評点Z INTEGER,
    総合評点P INTEGER,
    -- Read by the X1/Z/P check data outside the current-state mode; kept so
    -- that such a read finds empty values instead of failing.
    評点Z1 INTEGER,
    元請完工高前々期 INTEGER,
    元請完工高前期 INTEGER,
    元請完工高基準 INTEGER,
    UNIQUE (決算期, 工種CD)
);

CREATE TABLE Kandaka_KzS (
    決算期 INTEGER,
    工種CD INTEGER,
    工種略 TEXT,
    完工高前々期 INTEGER,
    完工高前期 INTEGER,
    完工高前平均 INTEGER,
    完工高基準 INTEGER,
    完工高平均 INTEGER,
    評点X1 INTEGER,
    技術者1前期 INTEGER,
    技術者2前期 INTEGER,
    技術者他前期 INTEGER,
    技術者1基準 INTEGER,
    技術者2基準 INTEGER,
    技術者他基準 INTEGER,
    技術者1平均 INTEGER,
    技術者2平均 INTEGER,
    技術者他平均 INTEGER,
    評点Z INTEGER,
    総合評点P INTEGER,
    -- Read by the X1/Z/P check data outside the current-state mode; kept so
    -- that such a read finds empty values instead of failing.
    評点Z1 INTEGER,
    元請完工高前々期 INTEGER,
    元請完工高前期 INTEGER,
    元請完工高基準 INTEGER,
    UNIQUE (決算期, 工種CD)
);

CREATE TABLE Kandaka_KzT (
    決算期 INTEGER,
    工種CD INTEGER,
    工種略 TEXT,
    完工高前々期 INTEGER,
    完工高前期 INTEGER,
    完工高前平均 INTEGER,
    完工高基準 INTEGER,
    完工高平均 INTEGER,
    評点X1 INTEGER,
    技術者1前期 INTEGER,
    技術者2前期 INTEGER,
    技術者他前期 INTEGER,
    技術者1基準 INTEGER,
    技術者2基準 INTEGER,
    技術者他基準 INTEGER,
    技術者1平均 INTEGER,
    技術者2平均 INTEGER,
    技術者他平均 INTEGER,
    評点Z INTEGER,
    総合評点P INTEGER,
    -- Read by the X1/Z/P check data outside the current-state mode; kept so
    -- that such a read finds empty values instead of failing.
    評点Z1 INTEGER,
    元請完工高前々期 INTEGER,
    元請完工高前期 INTEGER,
    元請完工高基準 INTEGER,
    UNIQUE (決算期, 工種CD)
);

-- Review items, scores and period settings, one row per period and element.
-- The rows from code 100 up form a fixed layout per rule version that the
-- savers write by position, hence the unique key.
CREATE TABLE W_Yoso (
    決算期 INTEGER,
    要素CD INTEGER,
    要素名 TEXT,
    現状 NUMERIC,
    改善後0 NUMERIC,
    改善後1 NUMERIC,
    改善後2 NUMERIC,
    改善後3 NUMERIC,
    UNIQUE (決算期, 要素CD)
);

-- Analysis values of the older layout (single precision), read by the advice
-- screen and the other-company comparison. The statement totals derive the
-- former indicators 21-32 (現状) from the statements; nothing writes the
-- other values.
CREATE TABLE XW_Yoso (
    決算期 INTEGER,
    要素CD INTEGER,
    要素名 TEXT,
    現状 REAL,
    改善後 REAL,
    入力値 REAL,
    改善後1 REAL,
    改善後2 REAL,
    改善後3 REAL,
    UNIQUE (決算期, 要素CD)
);
