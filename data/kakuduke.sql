-- The grading database ("kakuduke.dat") as the program ships it: a small
-- sample of ordering bodies with invented names, one body for each grading
-- method the program scores and one for a method it does not. The update
-- replaces the file whole with the maker's edition. Every name the user
-- sees is marked as a sample: the bodies' names begin with 【見本】 (the mark
-- stays in sight where the picker's column cuts a long name), the grades
-- are named 見本Ａ to 見本Ｅ, so that neither the screen nor a printed
-- result can pass for a real body's grading.

-- Ordering bodies. 都道府県CD must stay the second column: the picker
-- switches its prefecture filter off when it is not.
CREATE TABLE sityoson (
    市町村CD INTEGER PRIMARY KEY,
    都道府県CD TEXT,
    市町村名 TEXT,
    検索用ﾌﾘｶﾞﾅ TEXT,
    計算可不可識別 INTEGER,
    客観点ｺﾒﾝﾄ TEXT,
    主観点ｺﾒﾝﾄ TEXT,
    その他ｺﾒﾝﾄ TEXT,
    格付審査識別 INTEGER,
    更新日 TEXT
);

CREATE TABLE tiiki (
    都道府県CD TEXT PRIMARY KEY,
    都道府県名 TEXT,
    データ有無 INTEGER
);

-- Settings per grading method.
CREATE TABLE sinsapt (
    格付審査識別 INTEGER PRIMARY KEY,
    保存有無 INTEGER,
    表示識別 INTEGER,
    完工高表示有無 INTEGER,
    方式名 TEXT
);

-- Grade tables per body and class; 対応工種 are work-type positions 0 to 33.
CREATE TABLE Kakuduke (
    市町村CD INTEGER,
    業種分類CD INTEGER,
    業種分類 TEXT,
    格付1 TEXT, 格付2 TEXT, 格付3 TEXT, 格付4 TEXT, 格付5 TEXT,
    格付1点数以上 INTEGER, 格付2点数以上 INTEGER, 格付3点数以上 INTEGER,
    格付4点数以上 INTEGER, 格付5点数以上 INTEGER,
    格付1点数以下 INTEGER, 格付2点数以下 INTEGER, 格付3点数以下 INTEGER,
    格付4点数以下 INTEGER, 格付5点数以下 INTEGER,
    対応工種1 INTEGER, 対応工種2 INTEGER, 対応工種3 INTEGER, 対応工種4 INTEGER,
    対応工種5 INTEGER, 対応工種6 INTEGER, 対応工種7 INTEGER, 対応工種8 INTEGER,
    対応工種9 INTEGER, 対応工種10 INTEGER, 対応工種11 INTEGER, 対応工種12 INTEGER,
    対応工種13 INTEGER, 対応工種14 INTEGER, 対応工種15 INTEGER, 対応工種16 INTEGER,
    PRIMARY KEY (市町村CD, 業種分類CD)
);

INSERT INTO tiiki (都道府県CD, 都道府県名, データ有無) VALUES
 ('01', '北海道', 1), ('02', '青森県', 0), ('03', '岩手県', 0), ('04', '宮城県', 1),
 ('05', '秋田県', 0), ('06', '山形県', 0), ('07', '福島県', 0), ('08', '茨城県', 0),
 ('09', '栃木県', 0), ('10', '群馬県', 0), ('11', '埼玉県', 1), ('12', '千葉県', 0),
 ('13', '東京都', 1), ('14', '神奈川県', 1), ('15', '新潟県', 0), ('16', '富山県', 0),
 ('17', '石川県', 0), ('18', '福井県', 0), ('19', '山梨県', 0), ('20', '長野県', 0),
 ('21', '岐阜県', 0), ('22', '静岡県', 0), ('23', '愛知県', 1), ('24', '三重県', 0),
 ('25', '滋賀県', 0), ('26', '京都府', 0), ('27', '大阪府', 1), ('28', '兵庫県', 0),
 ('29', '奈良県', 0), ('30', '和歌山県', 0), ('31', '鳥取県', 0), ('32', '島根県', 0),
 ('33', '岡山県', 0), ('34', '広島県', 0), ('35', '山口県', 0), ('36', '徳島県', 0),
 ('37', '香川県', 0), ('38', '愛媛県', 0), ('39', '高知県', 0), ('40', '福岡県', 1),
 ('41', '佐賀県', 0), ('42', '長崎県', 0), ('43', '熊本県', 0), ('44', '大分県', 0),
 ('45', '宮崎県', 0), ('46', '鹿児島県', 0), ('47', '沖縄県', 0);

INSERT INTO sinsapt (格付審査識別, 保存有無, 表示識別, 完工高表示有無, 方式名) VALUES
 (1, 0, 1, 1, '総合評定値'),
 (2, 1, 2, 1, '総合評定値＋付与点数'),
 (3, 1, 2, 3, '合算完工高による総合評定値＋付与点数'),
 (4, 0, 9, 0, '独自方式（計算対象外）'),
 (101, 1, 101, 3, '下水道・とび土工分割＋市内加点'),
 (102, 1, 102, 1, '最高点数比'),
 (103, 1, 2, 1, '付与点数率'),
 (401, 0, 1, 1, '最高値（空調は管優先）'),
 (402, 0, 1, 1, '最高値（空調は管・機械器具の高い方）'),
 (403, 0, 1, 1, '最高値（空調は管）'),
 (411, 1, 411, 3, '合算完工高（給排水は空調工事分控除）＋付与点数'),
 (501, 0, 1, 1, '最高値＋付与点数'),
 (502, 1, 2, 1, '最高値（道路舗装はほ装）＋付与点数');

-- The comment every body carries among its other remarks.
INSERT INTO sityoson (市町村CD, 都道府県CD, 市町村名, 検索用ﾌﾘｶﾞﾅ, 計算可不可識別,
                      客観点ｺﾒﾝﾄ, 主観点ｺﾒﾝﾄ, その他ｺﾒﾝﾄ, 格付審査識別, 更新日) VALUES
 (1101, '13', '【見本】青葉市', 'ｱｵﾊﾞｼ', 1,
  '経営事項審査の総合評定値（Ｐ）を客観点とします。',
  NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 1, '2026-01-05'),
 (1102, '13', '【見本】川瀬野町', 'ｶﾜｾﾉﾏﾁ', 1,
  '総合評定値（Ｐ）に主観点を加えます。',
  '工事成績・地域貢献等により付与される点数を入力してください。',
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 2, '2026-01-05'),
 (1103, '13', '【見本】学園市', 'ｶﾞｸｴﾝｼ', 1,
  '分類に属する工種の完成工事高を合算して総合評定値を求め直します。',
  '付与点数を加えます。',
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 3, '2026-01-05'),
 (1104, '14', '【見本】滝野村', 'ﾀｷﾉﾑﾗ', 1,
  '土木一式は下水道分ととび・土工（土木）分を分けて審査します。'
  || char(13, 10) || '下水道額ととび・土工の土木分を入力してください。',
  '市内業者には総合評定値の７％を加点します。',
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 101, '2026-01-05'),
 (1228, '27', '【見本】桜台市', 'ｻｸﾗﾀﾞｲｼ', 1,
  '当市の最高点数に対する比率（百点満点）を客観点とします。',
  '付与点数を加えます。',
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 102, '2026-01-05'),
 (1105, '14', '【見本】大門町', 'ﾀﾞｲﾓﾝﾏﾁ', 1,
  NULL,
  '付与点数（率）により総合評定値を割り増します。',
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 103, '2026-01-05'),
 (1106, '23', '【見本】中原市', 'ﾅｶﾊﾗｼ', 1,
  '分類に属する工種の総合評定値の最高値とします。空調は管を優先します。',
  NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 401, '2026-01-05'),
 (1107, '23', '【見本】浜風町', 'ﾊﾏｶｾﾞﾁｮｳ', 1,
  '分類に属する工種の総合評定値の最高値とします。',
  NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 402, '2026-01-05'),
 (1108, '23', '【見本】別府野市', 'ﾍﾞｯﾌﾟﾉｼ', 1,
  '分類に属する工種の総合評定値の最高値とします。空調は管によります。',
  NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 403, '2026-01-05'),
 (1109, '27', '【見本】パール村', 'ﾊﾟｰﾙﾑﾗ', 1,
  '分類に属する工種の完成工事高を合算して総合評定値を求め直します。'
  || char(13, 10) || '給排水は空調工事分を除きます。',
  '付与点数を加えます。',
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 411, '2026-01-05'),
 (1110, '27', '【見本】松ヶ丘市', 'ﾏﾂｶﾞｵｶｼ', 1,
  '分類に属する工種の総合評定値の最高値に付与点数を加えます。',
  NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 501, '2026-01-05'),
 (1111, '40', '【見本】山里町', 'ﾔﾏｻﾞﾄﾏﾁ', 1,
  '道路舗装はほ装の総合評定値によります。',
  '付与点数を加えます。',
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 502, '2026-01-05'),
 (1112, '40', '【見本】陵南市', 'ﾘｮｳﾅﾝｼ', 1,
  '独自の審査方式のため、格付基準の表示のみとなります。',
  NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 4, '2026-01-05'),
 (1113, '40', '【見本】若葉建設業協同組合', 'ﾜｶﾊﾞｹﾝｾﾂｷﾞｮｳｷｮｳﾄﾞｳｸﾐｱｲ', 1,
  NULL, NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 1, '2026-01-05'),
 (1114, '13', '【見本】川向市', 'ｶﾜﾑｶｲｼ', 0,
  NULL, NULL,
  'この発注機関は操作確認用のサンプルです（格付計算の対象外）。', 1, '2026-01-05'),
 (1115, '01', '【見本】伊明市', 'ｲﾒｲｼ', 1,
  NULL, NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 1, '2026-01-05'),
 (1116, '01', '【見本】北野町', 'ｷﾀﾉﾁｮｳ', 1,
  '総合評定値（Ｐ）を客観点とします。',
  NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 1, '2026-01-05'),
 (1117, '04', '【見本】西森町', 'ﾆｼﾓﾘﾏﾁ', 1, NULL, NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 2, '2026-01-05'),
 (1118, '11', '【見本】本郷原市', 'ﾎﾝｺﾞｳﾊﾞﾗｼ', 1, NULL, NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 1, '2026-01-05'),
 (1119, '11', '【見本】美里村', 'ﾐｻﾄﾑﾗ', 1, NULL, NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 1, '2026-01-05'),
 (1120, '04', '【見本】鶴見町', 'ﾂﾙﾐﾁｮｳ', 1, NULL, NULL,
  'この発注機関は操作確認用のサンプルです。実在の団体・基準ではありません。', 1, '2026-01-05');

-- Grade tables. Names run from the best grade; Null marks a grade or a
-- bound the body does not have.
INSERT INTO Kakuduke (市町村CD, 業種分類CD, 業種分類, 格付1, 格付2, 格付3, 格付4, 格付5,
  格付1点数以上, 格付2点数以上, 格付3点数以上, 格付4点数以上, 格付5点数以上,
  格付1点数以下, 格付2点数以下, 格付3点数以下, 格付4点数以下, 格付5点数以下,
  対応工種1, 対応工種2, 対応工種3, 対応工種4, 対応工種5, 対応工種6, 対応工種7, 対応工種8,
  対応工種9, 対応工種10, 対応工種11, 対応工種12, 対応工種13, 対応工種14, 対応工種15, 対応工種16)
VALUES
 -- 青葉市: three, four and five grades, a Null bound, a nameless class,
 -- gaps in the work types, the last three positions.
 (1101, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 700, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1101, 2, '建築一式', '見本Ａ', '見本Ｂ', '見本Ｃ', '見本Ｄ', '見本Ｅ', 1000, 900, 800, 700, 0,
  NULL, 999, 899, 799, 699, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1101, 3, NULL, '見本Ａ', '見本Ｂ', NULL, NULL, NULL, 800, 0, NULL, NULL, NULL,
  NULL, 799, NULL, NULL, NULL, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1101, 4, 'ほ装', '見本Ａ', '見本Ｂ', '見本Ｃ', '見本Ｄ', NULL, 850, NULL, 650, 0, NULL,
  NULL, 849, 749, 649, NULL, 15, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1101, 5, '解体・その他', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 800, 700, 0, NULL, NULL,
  NULL, 799, 699, NULL, NULL, NULL, NULL, 31, NULL, 32, NULL, NULL, 33, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- 川瀬野町
 (1102, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 0, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1102, 2, '建築一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 950, 850, 0, NULL, NULL,
  NULL, 949, 849, NULL, NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- 学園市: the class sums the amounts of its work types.
 (1103, 1, '土木', '見本Ａ', '見本Ｂ', '見本Ｃ', '見本Ｄ', NULL, 1000, 850, 700, 0, NULL,
  NULL, 999, 849, 699, NULL, 0, 5, 15, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1103, 2, '建築', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 1000, 800, 0, NULL, NULL,
  NULL, 999, 799, NULL, NULL, 2, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- 滝野村: classes 1, 2 and 5 are split by the entered amounts.
 (1104, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 750, 0, NULL, NULL,
  NULL, 899, 749, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1104, 2, '下水道', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1104, 3, '建築一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 750, 0, NULL, NULL,
  NULL, 899, 749, NULL, NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1104, 5, 'とび・土工', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 800, 650, 0, NULL, NULL,
  NULL, 799, 649, NULL, NULL, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- 桜台市
 (1228, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', '見本Ｄ', NULL, 90, 80, 70, 0, NULL,
  NULL, 89, 79, 69, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1228, 2, '建築一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 90, 75, 0, NULL, NULL,
  NULL, 89, 74, NULL, NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- 大門町
 (1105, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 0, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- 中原市, 浜風町, 別府野市: the highest P of the class; 空調 classes.
 (1106, 1, '空調設備', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 10, 22, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1106, 2, '土木', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 0, 5, 15, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1107, 1, '空調設備', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 10, 22, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1108, 1, '空調設備', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 10, 22, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- パール村: 給排水 leaves out the air-conditioning part of 管.
 (1109, 1, '給排水衛生', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 10, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1109, 2, '電気', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 9, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- 松ヶ丘市, 山里町
 (1110, 1, '土木', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 750, 0, NULL, NULL,
  NULL, 899, 749, NULL, NULL, 0, 5, 15, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1111, 1, '道路舗装', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 0, 15, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1111, 2, '土木', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 850, 700, 0, NULL, NULL,
  NULL, 849, 699, NULL, NULL, 0, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- 陵南市 (a method the program does not score)
 (1112, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 0, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 -- The rest
 (1113, 1, '土木一式', '見本Ａ', '見本Ｂ', NULL, NULL, NULL, 800, 0, NULL, NULL, NULL,
  NULL, 799, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1114, 1, '土木一式', '見本Ａ', '見本Ｂ', NULL, NULL, NULL, 800, 0, NULL, NULL, NULL,
  NULL, 799, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1115, 1, '土木一式', '見本Ａ', '見本Ｂ', NULL, NULL, NULL, 800, 0, NULL, NULL, NULL,
  NULL, 799, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1116, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 0, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1117, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 0, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1118, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 0, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1119, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 0, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (1120, 1, '土木一式', '見本Ａ', '見本Ｂ', '見本Ｃ', NULL, NULL, 900, 800, 0, NULL, NULL,
  NULL, 899, 799, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
