-- The W element table of "dorv_org.dat": template rows for a new period whose
-- source period has no rule-version element (a layout older than 2011). The
-- new period takes every row with a code from 210 to 219: the rule-version
-- row (the caller sets its value) and the 2011 items 211 to 216. Codes 217 to
-- 219 are not used, so there are no rows for them; the period number of the
-- rows is irrelevant here.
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

INSERT INTO W_Yoso (決算期, 要素CD, 要素名) VALUES
    (1, 210, '審査基準バージョン'),
    (1, 211, '民事再生法又は会社更生法の適用の有無'),
    (1, 212, '建設機械の所有及びリース台数'),
    (1, 213, '建設機械_点数'),
    (1, 214, 'ISO9001の登録の有無'),
    (1, 215, 'ISO14001の登録有無'),
    (1, 216, 'ISO_点数');
