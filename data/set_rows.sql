-- Rows of the seed "dorv_set.dat", run after company_schema.sql.
-- jigyo_mas, Ks_Ki and Ks_Zaihyo stay empty: a new data set builds its
-- statements from the templates and refuses a seed whose Ks_Zaihyo holds rows.
-- Kandaka_Gj, W_Yoso and QandA hold the rows of one period (1); creating a
-- data set moves all of them to the company's first period.

-- The 34 work-type rows, in position order; amounts and scores empty.
INSERT INTO Kandaka_Gj (決算期, 工種CD, 工種略) VALUES
    (1, 0, '土木一式'),
    (1, 1, 'ﾌﾟﾚｽﾄﾚｽﾄｺﾝｸﾘｰﾄ'),
    (1, 2, '建築一式'),
    (1, 3, '大工'),
    (1, 4, '左官'),
    (1, 5, 'とび･土工･ｺﾝｸﾘｰﾄ'),
    (1, 6, '法面処理'),
    (1, 7, '石'),
    (1, 8, '屋根'),
    (1, 9, '電気'),
    (1, 10, '管'),
    (1, 11, 'ﾀｲﾙ･れんが･ﾌﾞﾛｯｸ'),
    (1, 12, '鋼構造物'),
    (1, 13, '鋼橋上部'),
    (1, 14, '鉄筋'),
    (1, 15, 'ほ装'),
    (1, 16, 'しゅんせつ'),
    (1, 17, '板金'),
    (1, 18, 'ガラス'),
    (1, 19, '塗装'),
    (1, 20, '防水'),
    (1, 21, '内装仕上'),
    (1, 22, '機械器具設置'),
    (1, 23, '熱絶縁'),
    (1, 24, '電気通信'),
    (1, 25, '造園'),
    (1, 26, 'さく井'),
    (1, 27, '建具'),
    (1, 28, '水道施設'),
    (1, 29, '消防施設'),
    (1, 30, '清掃施設'),
    (1, 31, '解体'),
    (1, 32, 'と・解'),
    (1, 33, 'その他');

-- W elements of a period under the rules from 2015 on: the X2 equity basis
-- (1 = the base period) and exactly the rule-4 position layout from code 100
-- up, since the X2/W savers write those rows by position. 201 = two-year
-- average, 210 = rule version 4; every other value starts empty.
INSERT INTO W_Yoso (決算期, 要素CD, 要素名, 現状) VALUES
    (1, 1, '自己資本額基準', 1),
    (1, 100, '労働福祉_点数', NULL),
    (1, 101, '雇用保険加入の有無', NULL),
    (1, 102, '健康保険加入の有無', NULL),
    (1, 103, '厚生年金加入', NULL),
    (1, 104, '建設業退職金共済制度加入の有無', NULL),
    (1, 105, '退職一時金もしくは企業年金制度導入の有無', NULL),
    (1, 106, '法定外労働災害補償制度加入の有無', NULL),
    (1, 110, '営業年数_点数', NULL),
    (1, 111, '営業年数', NULL),
    (1, 120, '防災協定_点数', NULL),
    (1, 121, '防災協定締結の有無', NULL),
    (1, 130, '法令遵守_点数', NULL),
    (1, 131, '法令遵守の状況', NULL),
    (1, 140, '経理状況_点数', NULL),
    (1, 141, '監査の受審', NULL),
    (1, 142, '一級建設業経理事務士等の数', NULL),
    (1, 143, '二級建設業経理事務士等の数', NULL),
    (1, 150, '研究開発_点数', NULL),
    (1, 151, '研究開発費_前期', NULL),
    (1, 152, '研究開発費_当期', NULL),
    (1, 200, 'W_合計', NULL),
    (1, 201, '完工高平均基準', 2),
    (1, 202, '完工高2年平均合計', NULL),
    (1, 203, '完工高3年平均合計', NULL),
    (1, 210, '審査基準バージョン', 4),
    (1, 211, '民事再生法又は会社更生法の適用の有無', NULL),
    (1, 212, '建設機械の所有及びリース台数', NULL),
    (1, 213, '建設機械_点数', NULL),
    (1, 214, 'ISO9001の登録の有無', NULL),
    (1, 215, 'ISO14001の登録有無', NULL),
    (1, 216, 'ISO_点数', NULL),
    (1, 221, '技術職員数all', NULL),
    (1, 222, '若年数_継続', NULL),
    (1, 223, '若年数_継続_割合', NULL),
    (1, 224, '若年数_継続_点数', NULL),
    (1, 225, '若年数_新規', NULL),
    (1, 226, '若年数_新規_割合', NULL),
    (1, 227, '若年数_新規_点数', NULL),
    (1, 228, 'CPD単位取得数', NULL),
    (1, 229, '技術者数', NULL),
    (1, 230, 'レベル向上者数', NULL),
    (1, 231, '技能者数', NULL),
    (1, 232, '控除対象者数', NULL),
    (1, 233, '技術向上_点数', NULL),
    (1, 235, '女性活躍推進', NULL),
    (1, 236, '次世代法', NULL),
    (1, 237, 'ユースエール', NULL),
    (1, 238, '履歴蓄積', NULL),
    (1, 239, 'エコアクション', NULL),
    (1, 240, 'WLB_点数', NULL),
    (1, 241, '履歴蓄積_点数', NULL);

-- One question-and-advice row per screen number; the title heads the dialog.
INSERT INTO QandA (決算期, QNo, タイトル) VALUES
    (1, 40, '前期・前々期データ'),
    (1, 41, '貸借対照表－流動資産'),
    (1, 42, '貸借対照表－有形固定資産、減価償却累計額'),
    (1, 43, '貸借対照表－無形固定資産、投資等、繰延資産'),
    (1, 44, '貸借対照表－流動負債、固定負債'),
    (1, 45, '貸借対照表－資本金、剰余金'),
    (1, 46, '損益計算書－売上高'),
    (1, 47, '損益計算書－販売費・一般管理費'),
    (1, 48, '損益計算書－営業外損益'),
    (1, 49, '損益計算書－特別損益、損益処分'),
    (1, 50, '損益計算書－完成工事原価報告書'),
    (1, 51, '損益計算書－兼業事業売上原価報告書'),
    (1, 52, '利益処分'),
    (1, 53, '現状分析－経営状況（Ｙ）'),
    (1, 54, '現状分析－自己資本額・平均利益額・その他（Ｘ２、Ｗ）'),
    (1, 55, '現状分析－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）'),
    (1, 56, '現状分析－激変緩和措置比較'),
    (1, 57, '現状分析－点数アップコンサル'),
    (1, 60, '財務改善－流動資産'),
    (1, 61, '財務改善－有形固定資産、減価償却累計額'),
    (1, 62, '財務改善－無形固定資産、投資等、繰延資産'),
    (1, 63, '財務改善－流動負債、固定負債'),
    (1, 64, '財務改善－資本金、剰余金'),
    (1, 65, '財務改善－売上高'),
    (1, 66, '財務改善－販売費・一般管理費'),
    (1, 67, '財務改善－営業外損益'),
    (1, 68, '財務改善－特別損益、損益処分'),
    (1, 69, '財務改善－完成工事原価報告書'),
    (1, 70, '財務改善－兼業事業売上原価報告書'),
    (1, 71, '財務改善－利益処分'),
    (1, 72, '改善シミュレーション－経営状況（Ｙ）'),
    (1, 73, '改善シミュレーション－自己資本額・平均利益額・その他（Ｘ２、Ｗ）'),
    (1, 74, '改善シミュレーション－完工高・技術職員数（Ｐ，Ｘ１，Ｚ）'),
    (1, 75, '経営状況（Ｙ）比較グラフ');

-- Page settings of every report on A4 (paper code 9) in the report's
-- orientation (1 portrait, 2 landscape); the page size is A4 in twips at
-- 56.7 twips per millimetre. Reports 12 and 14 draw 5 mm left of their left
-- margin, so theirs is 5 mm wider. Row 35 is the default that the result
-- sheets of the 2011 and later rules also write when the row is missing.
INSERT INTO Report_Info (レポートNo, 書式名称, オブジェクト名, 上余白, 左余白, 用紙サイズ, 用紙向き, 用紙高, 用紙幅) VALUES
    (1, '格付シミュレーション結果', 'Rpt_Kakudu', 10, 10, 9, 1, 16840, 11907),
    (3, '建設業財務諸表', 'Rpt_KsZai', 10, 10, 9, 1, 16840, 11907),
    (10, 'シミュレーション総合比較表(総合評点)', 'Rpt_KankoHK', 5, 5, 9, 2, 11907, 16840),
    (11, '経営状況分析表', 'Rpt_Keiei', 5, 5, 9, 2, 11907, 16840),
    (12, '経営状況比較表', 'Rpt_KeieiHK', 5, 10, 9, 2, 11907, 16840),
    (14, '激変緩和措置総合評点(P)比較表', 'Rpt_Gekihen', 5, 10, 9, 2, 11907, 16840),
    (15, '経営状況レーダーチャート', 'Rpt_Ychart', 10, 10, 9, 1, 16840, 11907),
    (16, '経営状況レーダーチャート比較', 'Rpt_YchartHK', 10, 10, 9, 1, 16840, 11907),
    (17, '結果通知書(2008)', 'Rpt_Kekka', 5, 5, 9, 2, 11907, 16840),
    (19, '経営状況アドバイス', 'Rpt_Advice', 10, 10, 9, 1, 16840, 11907),
    (20, '分析値比較表', 'Rpt_BsekiHK', 10, 10, 9, 1, 16840, 11907),
    (34, '全分析値比較表', 'Rpt_KaizenHK', 0, 0, 9, 1, 16840, 11907),
    (35, '結果通知書(2011)', 'Rpt_Kekka_2011', 7, 7, 9, 2, 11907, 16840);

-- Data marks: 11 = data of the 2008 layout or later (restore checks it);
-- 14, 15, 21 and 22 = patches already contained in the seed. The seed
-- carries the 技術者6 columns, so the column-adding patch must never run on
-- a file made from it; its report margins are today's, so the margin move
-- never touches a file made from it.
INSERT INTO sys_info (Info_No, Info_Date, Info) VALUES
    (11, '2008/04/01', '2008版　経審改正対応データ'),
    (14, '2010/05/24', '2010版　科目No.161 集計識別をFalse にセット'),
    (15, '2010/07/11', '2010版　科目No.232 科目分類識別をKtf に修正'),
    (21, '2021/05/13', '2021版　管理技術者補佐関連　フィールド追加'),
    (22, '2026/12/13', '2026版　帳票余白を現行の既定値に変更');

-- Analysis values of the older layout: the twelve former indicators (21-32)
-- and the eight ratios of the other-company comparison (33-40); the values
-- are empty (the statement totals fill 21-32).
INSERT INTO XW_Yoso (決算期, 要素CD, 要素名) VALUES
    (1, 21, '売上高営業利益率'),
    (1, 22, '総資本経常利益率'),
    (1, 23, 'キャッシュフロー対売上高比率'),
    (1, 24, '必要運転資金月商倍率'),
    (1, 25, '立替工事高比率'),
    (1, 26, '受取勘定月商倍率'),
    (1, 27, '自己資本比率'),
    (1, 28, '有利子負債月商倍率'),
    (1, 29, '純支払利息比率'),
    (1, 30, '自己資本対固定資産比率'),
    (1, 31, '長期固定適合比率'),
    (1, 32, '付加価値対固定資産比率'),
    (1, 33, '純支払利息比率'),
    (1, 34, '負債回転期間'),
    (1, 35, '総資本売上総利益率'),
    (1, 36, '売上高経常利益率'),
    (1, 37, '自己資本対固定資産比率'),
    (1, 38, '自己資本比率'),
    (1, 39, '営業キャッシュフロー'),
    (1, 40, '利益剰余金');
