-- A later edition of the sample grading database, for the tests of the
-- update and of the grading screen's reload: one table changed (青葉市's
-- 土木一式 moves its bounds and gains a fourth grade).
UPDATE Kakuduke SET 格付4 = '見本Ｄ', 格付1点数以上 = 950, 格付2点数以上 = 850,
    格付3点数以上 = 750, 格付4点数以上 = 0,
    格付2点数以下 = 949, 格付3点数以下 = 849, 格付4点数以下 = 749
 WHERE 市町村CD = 1101 AND 業種分類CD = 1;
