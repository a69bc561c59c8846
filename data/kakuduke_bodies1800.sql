-- A grading database with 1,800 offered bodies over every kana row, for the
-- benchmark of the picker's fills.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1799),
kana(k, r) AS (VALUES (0, 'ｱ'), (1, 'ｶ'), (2, 'ｶﾞ'), (3, 'ｻ'), (4, 'ﾀ'), (5, 'ﾀﾞ'),
                      (6, 'ﾅ'), (7, 'ﾊ'), (8, 'ﾍﾞ'), (9, 'ﾊﾟ'), (10, 'ﾏ'), (11, 'ﾔ'),
                      (12, 'ﾗ'), (13, 'ﾜ'))
INSERT INTO sityoson (市町村CD, 都道府県CD, 市町村名, 検索用ﾌﾘｶﾞﾅ, 計算可不可識別,
                      客観点ｺﾒﾝﾄ, 主観点ｺﾒﾝﾄ, その他ｺﾒﾝﾄ, 格付審査識別, 更新日)
SELECT 20000 + i, printf('%02d', 1 + i % 47), 'サンプル' || (20000 + i) || '町',
       (SELECT r FROM kana WHERE k = i % 14) || printf('%04d', i), 1,
       NULL, NULL, 'この発注機関は操作確認用のサンプルです。', 1, '2026-01-05'
  FROM n;
UPDATE tiiki SET データ有無 = 1;
