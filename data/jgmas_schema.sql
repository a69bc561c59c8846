-- The client-company list of office mode ("Jgmas.dat"). The company code names
-- the company's data file ("data\" + six digits + ".dat") and equals 管理No
-- in that file's company record.
CREATE TABLE jgmas (
    事業所CD INTEGER PRIMARY KEY,
    事業所名 TEXT,
    事業所カナ名 TEXT
);
