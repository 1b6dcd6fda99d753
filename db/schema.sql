-- Schema of the records file (Vesmora.mdb, SQLite 3).
--
-- Applied once to a new, empty file by the set-up tool inside its own
-- transaction; the program itself never creates or alters tables.
--
-- Conventions kept by every table below:
--   * 16-bit whole numbers are INTEGER with a CHECK of -32768..32767, so a
--     value that would not fit the program's 16-bit fields cannot be stored.
--   * Dates are TEXT in ISO form YYYY-MM-DD; NULL means "no date". The zero
--     date 1899-12-30 is an ordinary value, distinct from NULL (a disposal
--     date cleared by a grave change holds it).
--   * Fees are INTEGER whole yen, without the 16-bit limit.
--   * No NOT NULL and no defaults: rows written by imports or other tools may
--     leave any field without a value, and the screens cope with that.
--   * No PRIMARY KEY: rows are found through the named indexes, whose key
--     fields and order the data-access layer reads back from the catalogue.

-- Eras: name and first/last Western year (inclusive). Consecutive eras may
-- share their change-over year.
CREATE TABLE tbl_nengo (
    tblnen_nengo TEXT,
    tblnen_snen  INTEGER CHECK (tblnen_snen BETWEEN -32768 AND 32767),
    tblnen_enen  INTEGER CHECK (tblnen_enen BETWEEN -32768 AND 32767)
);
CREATE UNIQUE INDEX idxnen_nengo ON tbl_nengo (tblnen_nengo);
CREATE INDEX idxnen_snen ON tbl_nengo (tblnen_snen);

-- Code master: pick-list values by category (1 relationship, 2 district,
-- 3 place of a service), numbered within the category.
CREATE TABLE "マスタ" (
    "マ_区分" INTEGER CHECK ("マ_区分" BETWEEN -32768 AND 32767),
    "マ_NO"   INTEGER CHECK ("マ_NO" BETWEEN -32768 AND 32767),
    "マ_略称" TEXT,
    "マ_名称" TEXT
);
CREATE UNIQUE INDEX "key_ﾏｽﾀ" ON "マスタ" ("マ_区分", "マ_NO");

-- Households.
CREATE TABLE tbl_danka (
    tbldnk_no1        INTEGER CHECK (tbldnk_no1 BETWEEN -32768 AND 32767),
    tbldnk_no2        INTEGER CHECK (tbldnk_no2 BETWEEN -32768 AND 32767),
    tbldnk_nameg      TEXT,
    tbldnk_namek      TEXT,
    tbldnk_dnkkbn     TEXT,
    tbldnk_toshug     TEXT,
    tbldnk_toshuk     TEXT,
    tbldnk_yubin      TEXT,
    tbldnk_jyusho1    TEXT,
    tbldnk_jyusho2    TEXT,
    tbldnk_tel        TEXT,
    tbldnk_fax        TEXT,
    tbldnk_chiku      TEXT,
    tbldnk_bikou      TEXT,
    tbldnk_kanaidx    TEXT,
    tbldnk_haka_basho TEXT,
    tbldnk_oyano      INTEGER CHECK (tbldnk_oyano BETWEEN -32768 AND 32767),
    tbldnk_bunkekbn   TEXT,
    tbldnk_addymd     TEXT CHECK (tbldnk_addymd IS NULL OR tbldnk_addymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')
);
CREATE UNIQUE INDEX idxdnk_no ON tbl_danka (tbldnk_no1, tbldnk_no2);
-- The household lists by kana row read in kana order.
CREATE INDEX idxdnk_namek ON tbl_danka (tbldnk_namek, tbldnk_no1);

-- Family members. The household name is part of the member key and keeps
-- the name the household had when the member was registered.
CREATE TABLE tbl_kazoku (
    tblkzk_no1       INTEGER CHECK (tblkzk_no1 BETWEEN -32768 AND 32767),
    tblkzk_no2       INTEGER CHECK (tblkzk_no2 BETWEEN -32768 AND 32767),
    tblkzk_dnknameg  TEXT,
    tblkzk_dnknamek  TEXT,
    tblkzk_nameg     TEXT,
    tblkzk_namek     TEXT,
    tblkzk_sei_gname TEXT,
    tblkzk_sei_gyy   TEXT,
    tblkzk_sei_gmm   TEXT,
    tblkzk_sei_gdd   TEXT,
    tblkzk_sei_ymd   TEXT CHECK (tblkzk_sei_ymd IS NULL OR tblkzk_sei_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblkzk_zokugara  TEXT,
    tblkzk_dohkyokbn TEXT,
    tblkzk_seishikbn INTEGER CHECK (tblkzk_seishikbn BETWEEN -32768 AND 32767),
    tblkzk_yubin     TEXT,
    tblkzk_jusho1    TEXT,
    tblkzk_jusho2    TEXT,
    tblkzk_tel       TEXT,
    tblkzk_fax       TEXT,
    tblkzk_chiku     TEXT,
    tblkzk_bikou     TEXT,
    tblkzk_kanaidx   TEXT,
    tblkzk_add_ymd   TEXT CHECK (tblkzk_add_ymd IS NULL OR tblkzk_add_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')
);
CREATE UNIQUE INDEX idxkzk_kazoku ON tbl_kazoku (tblkzk_no1, tblkzk_dnknameg, tblkzk_nameg);
-- The members of one household by number alone, whatever household name
-- they were registered under.
CREATE INDEX idxkzk_no ON tbl_kazoku (tblkzk_no1);

-- Number counters: (0, '檀家') household numbers, (0, 'お墓') grave numbers.
CREATE TABLE tbl_hatsuban (
    tblno_key1   INTEGER CHECK (tblno_key1 BETWEEN -32768 AND 32767),
    tblno_key2   TEXT,
    tblno_sumino INTEGER CHECK (tblno_sumino BETWEEN -32768 AND 32767),
    tblno_edano  INTEGER CHECK (tblno_edano BETWEEN -32768 AND 32767)
);
CREATE UNIQUE INDEX idxno_key ON tbl_hatsuban (tblno_key1, tblno_key2);

-- Death register: one entry per deceased person of a household, keyed with
-- the household name as it was at registration.
CREATE TABLE tbl_kakocho (
    tblkak_no         INTEGER CHECK (tblkak_no BETWEEN -32768 AND 32767),
    tblkak_dnknameg   TEXT,
    tblkak_dnknamek   TEXT,
    tblkak_zokunameg  TEXT,
    tblkak_zokunamek  TEXT,
    tblkak_sei_gname  TEXT,
    tblkak_sei_gyy    TEXT,
    tblkak_sei_gmm    TEXT,
    tblkak_sei_gdd    TEXT,
    tblkak_sei_ymd    TEXT CHECK (tblkak_sei_ymd IS NULL OR tblkak_sei_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblkak_mei_gname  TEXT,
    tblkak_mei_gyy    TEXT,
    tblkak_mei_gmm    TEXT,
    tblkak_mei_gdd    TEXT,
    tblkak_mei_ymd    TEXT CHECK (tblkak_mei_ymd IS NULL OR tblkak_mei_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblkak_kaimyoug   TEXT,
    tblkak_kaimyouk   TEXT,
    tblkak_kyounen    INTEGER CHECK (tblkak_kyounen BETWEEN -32768 AND 32767),
    tblkak_kankeisha  TEXT,
    tblkak_zokugara   TEXT,
    tblkak_bikou      TEXT,
    tblkak_haka_kbn   TEXT,
    tblkak_haka_basho TEXT,
    tblkak_haka_no    INTEGER CHECK (tblkak_haka_no BETWEEN -32768 AND 32767),
    tblkak_haka_blk1  TEXT,
    tblkak_haka_bch   TEXT,
    tblkak_kanaidx    TEXT,
    tblkak_add_ymd    TEXT CHECK (tblkak_add_ymd IS NULL OR tblkak_add_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')
);
CREATE UNIQUE INDEX idxkak_kakochou ON tbl_kakocho (tblkak_no, tblkak_dnknameg, tblkak_zokunameg);

-- Memorial services: one row per service of a deceased person on a
-- scheduled date, with copies of the person's names taken when written.
CREATE TABLE tbl_hohyo (
    tblhoy_no          INTEGER CHECK (tblhoy_no BETWEEN -32768 AND 32767),
    tblhoy_danknameg   TEXT,
    tblhoy_danknamek   TEXT,
    tblhoy_zokunameg   TEXT,
    tblhoy_zokunamek   TEXT,
    tblhoy_kaimyog     TEXT,
    tblhoy_kaimyok     TEXT,
    tblhoy_meiymd      TEXT CHECK (tblhoy_meiymd IS NULL OR tblhoy_meiymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhoy_zokugara    TEXT,
    tblhoy_kaiki_mei   TEXT,
    tblhoy_kaiki_yymd  TEXT CHECK (tblhoy_kaiki_yymd IS NULL OR tblhoy_kaiki_yymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhoy_kaiki_s     INTEGER CHECK (tblhoy_kaiki_s BETWEEN -32768 AND 32767),
    tblhoy_kaiki_jymd  TEXT CHECK (tblhoy_kaiki_jymd IS NULL OR tblhoy_kaiki_jymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhoy_kaiki_rs    INTEGER CHECK (tblhoy_kaiki_rs BETWEEN -32768 AND 32767),
    tblhoy_kaiki_rymd  TEXT CHECK (tblhoy_kaiki_rymd IS NULL OR tblhoy_kaiki_rymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhoy_kaiki_ampm  TEXT,
    tblhoy_kaiki_hour  INTEGER CHECK (tblhoy_kaiki_hour BETWEEN -32768 AND 32767),
    tblhoy_kaiki_mint  INTEGER CHECK (tblhoy_kaiki_mint BETWEEN -32768 AND 32767),
    tblhoy_kaiki_basho TEXT,
    tblhoy_kaiki_seshug TEXT,
    tblhoy_ofuse       INTEGER,
    tblhoy_tsuchi_s    INTEGER CHECK (tblhoy_tsuchi_s BETWEEN -32768 AND 32767),
    tblhoy_tsuchi_ymd  TEXT CHECK (tblhoy_tsuchi_ymd IS NULL OR tblhoy_tsuchi_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhoy_kanaidx     TEXT,
    tblhoy_bikou       TEXT,
    tblhoy_add_ymd     TEXT CHECK (tblhoy_add_ymd IS NULL OR tblhoy_add_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')
);
-- A person has at most one service on a date; the household name is not
-- part of the key.
CREATE UNIQUE INDEX idxhoy_hohyo ON tbl_hohyo (tblhoy_no, tblhoy_zokunameg, tblhoy_kaiki_yymd);
CREATE INDEX idxhoy_yymd ON tbl_hohyo (tblhoy_kaiki_yymd);

-- Grave plots. Section and lot are not unique: a new plot may be entered on
-- the place of a disposed one, and the old row stays.
CREATE TABLE tbl_ohaka (
    tblhak_no           INTEGER CHECK (tblhak_no BETWEEN -32768 AND 32767),
    tblhak_banchi1      TEXT,
    tblhak_banchi2      TEXT,
    tblhak_dnk_no       INTEGER CHECK (tblhak_dnk_no BETWEEN -32768 AND 32767),
    tblhak_dnk_kbn      TEXT,
    tblhak_dnk_nameg    TEXT,
    tblhak_dnk_namek    TEXT,
    tblhak_bohyo_kbn    TEXT,
    tblhak_bohyo_mei    TEXT,
    tblhak_shiyo_stymd  TEXT CHECK (tblhak_shiyo_stymd IS NULL OR tblhak_shiyo_stymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhak_shiyo_ryokin INTEGER,
    tblhak_shiyo_jrymd  TEXT CHECK (tblhak_shiyo_jrymd IS NULL OR tblhak_shiyo_jrymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhak_kanri_ryokin INTEGER,
    tblhak_kanri_jrymd  TEXT CHECK (tblhak_kanri_jrymd IS NULL OR tblhak_kanri_jrymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhak_kanri_nxymd  TEXT CHECK (tblhak_kanri_nxymd IS NULL OR tblhak_kanri_nxymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhak_haiki_kbn    INTEGER CHECK (tblhak_haiki_kbn BETWEEN -32768 AND 32767),
    tblhak_haiki_ymd    TEXT CHECK (tblhak_haiki_ymd IS NULL OR tblhak_haiki_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    tblhak_biko         TEXT,
    tblhak_kanaidx      TEXT,
    tblhak_add_ymd      TEXT CHECK (tblhak_add_ymd IS NULL OR tblhak_add_ymd GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')
);
CREATE UNIQUE INDEX idxhak_no ON tbl_ohaka (tblhak_no);
CREATE INDEX idxhak_banchi12 ON tbl_ohaka (tblhak_banchi1, tblhak_banchi2);
CREATE INDEX idxhak_bohyou ON tbl_ohaka (tblhak_dnk_no, tblhak_bohyo_mei);
CREATE INDEX idxhak_kanrinext ON tbl_ohaka (tblhak_kanri_nxymd);

-- Household lists by kana row, one per tab of the household list. A
-- household falls in the row of the first character of its kana, in any
-- written form: hiragana, katakana (with the small, voiced and semi-voiced
-- letters and the small Ainu katakana), and half-width katakana, whose
-- voiced letters are the base letter followed by ﾞ or ﾟ and so start with
-- the base letter. ゔ/ヴ belong to あ; ゐゑを, ん and ヷヸヹヺ to わ.
-- qrydnk_hoka holds everything else (no kana, an empty kana, latin
-- letters, kanji, marks such as ー), so that every household is listed on
-- exactly one tab. Its list must stay the union of the ten lists above it.
-- Each list is ordered by kana, then household number.

-- あ
CREATE VIEW qrydnk_aa AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'ぁ', 'あ', 'ぃ', 'い', 'ぅ', 'う', 'ぇ', 'え', 'ぉ', 'お', 'ゔ',
    'ァ', 'ア', 'ィ', 'イ', 'ゥ', 'ウ', 'ェ', 'エ', 'ォ', 'オ', 'ヴ',
    'ｱ', 'ｲ', 'ｳ', 'ｴ', 'ｵ', 'ｧ', 'ｨ', 'ｩ', 'ｪ', 'ｫ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- か
CREATE VIEW qrydnk_ka AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'か', 'が', 'き', 'ぎ', 'く', 'ぐ', 'け', 'げ', 'こ', 'ご', 'ゕ', 'ゖ',
    'カ', 'ガ', 'キ', 'ギ', 'ク', 'グ', 'ケ', 'ゲ', 'コ', 'ゴ', 'ヵ', 'ヶ', 'ㇰ',
    'ｶ', 'ｷ', 'ｸ', 'ｹ', 'ｺ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- さ
CREATE VIEW qrydnk_sa AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'さ', 'ざ', 'し', 'じ', 'す', 'ず', 'せ', 'ぜ', 'そ', 'ぞ',
    'サ', 'ザ', 'シ', 'ジ', 'ス', 'ズ', 'セ', 'ゼ', 'ソ', 'ゾ', 'ㇱ', 'ㇲ',
    'ｻ', 'ｼ', 'ｽ', 'ｾ', 'ｿ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- た
CREATE VIEW qrydnk_ta AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'た', 'だ', 'ち', 'ぢ', 'っ', 'つ', 'づ', 'て', 'で', 'と', 'ど',
    'タ', 'ダ', 'チ', 'ヂ', 'ッ', 'ツ', 'ヅ', 'テ', 'デ', 'ト', 'ド', 'ㇳ',
    'ﾀ', 'ﾁ', 'ﾂ', 'ﾃ', 'ﾄ', 'ｯ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- な
CREATE VIEW qrydnk_na AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'な', 'に', 'ぬ', 'ね', 'の',
    'ナ', 'ニ', 'ヌ', 'ネ', 'ノ', 'ㇴ',
    'ﾅ', 'ﾆ', 'ﾇ', 'ﾈ', 'ﾉ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- は
CREATE VIEW qrydnk_ha AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'は', 'ば', 'ぱ', 'ひ', 'び', 'ぴ', 'ふ', 'ぶ', 'ぷ', 'へ', 'べ', 'ぺ', 'ほ', 'ぼ', 'ぽ',
    'ハ', 'バ', 'パ', 'ヒ', 'ビ', 'ピ', 'フ', 'ブ', 'プ', 'ヘ', 'ベ', 'ペ', 'ホ', 'ボ', 'ポ', 'ㇵ', 'ㇶ', 'ㇷ', 'ㇸ', 'ㇹ',
    'ﾊ', 'ﾋ', 'ﾌ', 'ﾍ', 'ﾎ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- ま
CREATE VIEW qrydnk_ma AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'ま', 'み', 'む', 'め', 'も',
    'マ', 'ミ', 'ム', 'メ', 'モ', 'ㇺ',
    'ﾏ', 'ﾐ', 'ﾑ', 'ﾒ', 'ﾓ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- や
CREATE VIEW qrydnk_ya AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'ゃ', 'や', 'ゅ', 'ゆ', 'ょ', 'よ',
    'ャ', 'ヤ', 'ュ', 'ユ', 'ョ', 'ヨ',
    'ﾔ', 'ﾕ', 'ﾖ', 'ｬ', 'ｭ', 'ｮ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- ら
CREATE VIEW "ｑｒｙｄｎｋ_ra" AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'ら', 'り', 'る', 'れ', 'ろ',
    'ラ', 'リ', 'ル', 'レ', 'ロ', 'ㇻ', 'ㇼ', 'ㇽ', 'ㇾ', 'ㇿ',
    'ﾗ', 'ﾘ', 'ﾙ', 'ﾚ', 'ﾛ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- わ
CREATE VIEW qrydnk_wa AS
SELECT * FROM tbl_danka
WHERE substr(tbldnk_namek, 1, 1) IN (
    'ゎ', 'わ', 'ゐ', 'ゑ', 'を', 'ん',
    'ヮ', 'ワ', 'ヰ', 'ヱ', 'ヲ', 'ン', 'ヷ', 'ヸ', 'ヹ', 'ヺ',
    'ﾜ', 'ｦ', 'ﾝ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- 他
CREATE VIEW qrydnk_hoka AS
SELECT * FROM tbl_danka
WHERE tbldnk_namek IS NULL
   OR substr(tbldnk_namek, 1, 1) NOT IN (
    'ぁ', 'あ', 'ぃ', 'い', 'ぅ', 'う', 'ぇ', 'え', 'ぉ', 'お', 'ゔ',
    'ァ', 'ア', 'ィ', 'イ', 'ゥ', 'ウ', 'ェ', 'エ', 'ォ', 'オ', 'ヴ',
    'ｱ', 'ｲ', 'ｳ', 'ｴ', 'ｵ', 'ｧ', 'ｨ', 'ｩ', 'ｪ', 'ｫ',
    'か', 'が', 'き', 'ぎ', 'く', 'ぐ', 'け', 'げ', 'こ', 'ご', 'ゕ', 'ゖ',
    'カ', 'ガ', 'キ', 'ギ', 'ク', 'グ', 'ケ', 'ゲ', 'コ', 'ゴ', 'ヵ', 'ヶ', 'ㇰ',
    'ｶ', 'ｷ', 'ｸ', 'ｹ', 'ｺ',
    'さ', 'ざ', 'し', 'じ', 'す', 'ず', 'せ', 'ぜ', 'そ', 'ぞ',
    'サ', 'ザ', 'シ', 'ジ', 'ス', 'ズ', 'セ', 'ゼ', 'ソ', 'ゾ', 'ㇱ', 'ㇲ',
    'ｻ', 'ｼ', 'ｽ', 'ｾ', 'ｿ',
    'た', 'だ', 'ち', 'ぢ', 'っ', 'つ', 'づ', 'て', 'で', 'と', 'ど',
    'タ', 'ダ', 'チ', 'ヂ', 'ッ', 'ツ', 'ヅ', 'テ', 'デ', 'ト', 'ド', 'ㇳ',
    'ﾀ', 'ﾁ', 'ﾂ', 'ﾃ', 'ﾄ', 'ｯ',
    'な', 'に', 'ぬ', 'ね', 'の',
    'ナ', 'ニ', 'ヌ', 'ネ', 'ノ', 'ㇴ',
    'ﾅ', 'ﾆ', 'ﾇ', 'ﾈ', 'ﾉ',
    'は', 'ば', 'ぱ', 'ひ', 'び', 'ぴ', 'ふ', 'ぶ', 'ぷ', 'へ', 'べ', 'ぺ', 'ほ', 'ぼ', 'ぽ',
    'ハ', 'バ', 'パ', 'ヒ', 'ビ', 'ピ', 'フ', 'ブ', 'プ', 'ヘ', 'ベ', 'ペ', 'ホ', 'ボ', 'ポ', 'ㇵ', 'ㇶ', 'ㇷ', 'ㇸ', 'ㇹ',
    'ﾊ', 'ﾋ', 'ﾌ', 'ﾍ', 'ﾎ',
    'ま', 'み', 'む', 'め', 'も',
    'マ', 'ミ', 'ム', 'メ', 'モ', 'ㇺ',
    'ﾏ', 'ﾐ', 'ﾑ', 'ﾒ', 'ﾓ',
    'ゃ', 'や', 'ゅ', 'ゆ', 'ょ', 'よ',
    'ャ', 'ヤ', 'ュ', 'ユ', 'ョ', 'ヨ',
    'ﾔ', 'ﾕ', 'ﾖ', 'ｬ', 'ｭ', 'ｮ',
    'ら', 'り', 'る', 'れ', 'ろ',
    'ラ', 'リ', 'ル', 'レ', 'ロ', 'ㇻ', 'ㇼ', 'ㇽ', 'ㇾ', 'ㇿ',
    'ﾗ', 'ﾘ', 'ﾙ', 'ﾚ', 'ﾛ',
    'ゎ', 'わ', 'ゐ', 'ゑ', 'を', 'ん',
    'ヮ', 'ワ', 'ヰ', 'ヱ', 'ヲ', 'ン', 'ヷ', 'ヸ', 'ヹ', 'ヺ',
    'ﾜ', 'ｦ', 'ﾝ')
ORDER BY tbldnk_namek, tbldnk_no1;

-- First rows of a new file: the eras the date entry needs from the start,
-- and the head of household (本人) as relationship number 1.
INSERT INTO tbl_nengo (tblnen_nengo, tblnen_snen, tblnen_enen) VALUES
    ('明治', 1868, 1912),
    ('大正', 1912, 1926),
    ('昭和', 1926, 1989),
    ('平成', 1989, 2019),
    ('令和', 2019, 2050);

INSERT INTO "マスタ" ("マ_区分", "マ_NO", "マ_略称", "マ_名称") VALUES (1, 1, '本人', '本人');
