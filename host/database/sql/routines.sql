-- The database's own routines. Each one starts with a header line
--   -- ROUTINE <name> <FUNCTION|PROCEDURE> <number of arguments>
-- followed by its body in Oracle SQL (arguments :1 .. :n) and ends with a line holding only "/".
-- A function's body is one SELECT whose first column of the first row is the result (null when
-- there is no row); a procedure's body is statements separated by semicolons.
-- Session state (current company, national-language settings) lives in temp.SESSION_STATE,
-- which each connection has for itself.

-- ROUTINE ORVEL.SET_NLS_PARAMETERS PROCEDURE 0
DELETE FROM temp.SESSION_STATE WHERE NAME IN ('NLS_DATE_FORMAT', 'NLS_NUMERIC_CHARACTERS', 'NLS_LANGUAGE', 'NLS_TERRITORY');
INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('NLS_DATE_FORMAT', 'DD/MM/YYYY');
INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('NLS_NUMERIC_CHARACTERS', ',.');
INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('NLS_LANGUAGE', 'BRAZILIAN PORTUGUESE');
INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('NLS_TERRITORY', 'BRAZIL')
/

-- ROUTINE ORVEL.PKG_ORVEL.SET_EMPRESA PROCEDURE 1
DELETE FROM temp.SESSION_STATE WHERE NAME = 'EMPRESA';
INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('EMPRESA', :1 + 0)
/

-- ROUTINE ORVEL.PKG_ORVEL.GET_EMPRESA FUNCTION 0
SELECT S.VALUE FROM temp.SESSION_STATE S WHERE S.NAME = 'EMPRESA'
/

-- The first pattern (by PRIORIDADE) that the raw text matches gives the text shown; without
-- a match the raw text itself is shown.
-- ROUTINE ORVEL.PKG_ERRO.MENSAGEM_ERRO FUNCTION 1
SELECT MENSAGEM FROM (
  SELECT M.MENSAGEM, M.PRIORIDADE, M.ID_MENSAGEM
    FROM ORVEL.MENSAGEM_ERRO M
   WHERE :1 LIKE M.PADRAO
  UNION ALL
  SELECT :1, 999999999, 0 FROM DUAL
)
ORDER BY PRIORIDADE, ID_MENSAGEM
/

-- Companies granted to the connected database user (an inactive user sees none).
-- ROUTINE ORVEL.PERMISSAO_EMPRESA FUNCTION 1
SELECT COUNT(*)
  FROM ORVEL.USUARIO_EMPRESA UE, ORVEL.USUARIO U
 WHERE U.USUARIO = UE.USUARIO
   AND U.ATIVO = 1
   AND UE.USUARIO = USER
   AND UE.CODIGO_EMPRESA = :1
/

-- 14 digits as a CNPJ, 11 digits as a CPF; anything else unchanged.
-- ROUTINE ORVEL.FORMATA_CNPJ FUNCTION 1
SELECT CASE
         WHEN LENGTH(:1) = 14 THEN SUBSTR(:1, 1, 2) || '.' || SUBSTR(:1, 3, 3) || '.' || SUBSTR(:1, 6, 3)
                                   || '/' || SUBSTR(:1, 9, 4) || '-' || SUBSTR(:1, 13, 2)
         WHEN LENGTH(:1) = 11 THEN SUBSTR(:1, 1, 3) || '.' || SUBSTR(:1, 4, 3) || '.' || SUBSTR(:1, 7, 3)
                                   || '-' || SUBSTR(:1, 10, 2)
         ELSE :1
       END
  FROM DUAL
/

-- A company's state registration in its state's mask, a person's RG as 00.000.000-0;
-- registrations of other shapes ('ISENTO', other states) unchanged.
-- ROUTINE ORVEL.FORMATA_RG_INSCRICAO FUNCTION 3
SELECT CASE
         WHEN :2 = 'J' AND :3 = 'SP' AND LENGTH(:1) = 12
           THEN SUBSTR(:1, 1, 3) || '.' || SUBSTR(:1, 4, 3) || '.' || SUBSTR(:1, 7, 3) || '.' || SUBSTR(:1, 10, 3)
         WHEN :2 = 'J' AND :3 = 'PR' AND LENGTH(:1) = 10
           THEN SUBSTR(:1, 1, 8) || '-' || SUBSTR(:1, 9, 2)
         WHEN :2 = 'J' AND :3 = 'MG' AND LENGTH(:1) = 13
           THEN SUBSTR(:1, 1, 3) || '.' || SUBSTR(:1, 4, 3) || '.' || SUBSTR(:1, 7, 3) || '/' || SUBSTR(:1, 10, 4)
         WHEN :2 = 'J' AND :3 = 'SC' AND LENGTH(:1) = 9
           THEN SUBSTR(:1, 1, 3) || '.' || SUBSTR(:1, 4, 3) || '.' || SUBSTR(:1, 7, 3)
         WHEN :2 = 'J' AND :3 = 'RS' AND LENGTH(:1) = 10
           THEN SUBSTR(:1, 1, 3) || '/' || SUBSTR(:1, 4, 7)
         WHEN :2 = 'J' AND :3 IN ('GO', 'MS', 'MT') AND LENGTH(:1) = 9
           THEN SUBSTR(:1, 1, 2) || '.' || SUBSTR(:1, 3, 3) || '.' || SUBSTR(:1, 6, 3) || '-' || SUBSTR(:1, 9, 1)
         WHEN :2 = 'F' AND LENGTH(:1) = 9
           THEN SUBSTR(:1, 1, 2) || '.' || SUBSTR(:1, 3, 3) || '.' || SUBSTR(:1, 6, 3) || '-' || SUBSTR(:1, 9, 1)
         ELSE :1
       END
  FROM DUAL
/

-- ROUTINE ORVEL_FRO.DESCRICAO_EQUIPAMENTO FUNCTION 1
SELECT E.DESCRICAO
       || CASE WHEN E.MARCA IS NULL AND E.MODELO IS NULL THEN NULL
               ELSE ' - ' || TRIM(E.MARCA || ' ' || E.MODELO) END
  FROM ORVEL_FRO.EQUIPAMENTO E
 WHERE E.CODIGO_EQUIPAMENTO = :1
/

-- Holds back the pending accounting entries of the current company (all companies when none
-- is set) that cannot be posted, and lists every held entry in the inconsistency table.
-- ROUTINE ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA PROCEDURE 0
DELETE ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO
 WHERE CODIGO_EMPRESA = NVL(ORVEL.PKG_ORVEL.GET_EMPRESA, CODIGO_EMPRESA);
UPDATE ORVEL_FIS.LANCAMENTO_CONTABIL
   SET STATUS = 'I'
 WHERE STATUS = 'P'
   AND CODIGO_EMPRESA = NVL(ORVEL.PKG_ORVEL.GET_EMPRESA, CODIGO_EMPRESA)
   AND (CONTA_DEBITO IS NULL OR CONTA_CREDITO IS NULL OR CONTA_DEBITO = CONTA_CREDITO
        OR NVL(VALOR, 0) <= 0);
INSERT INTO ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO
       (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO,
       CASE
         WHEN CONTA_DEBITO IS NULL THEN 'Conta de débito não informada.'
         WHEN CONTA_CREDITO IS NULL THEN 'Conta de crédito não informada.'
         WHEN CONTA_DEBITO = CONTA_CREDITO THEN 'Conta de débito igual à conta de crédito (' || CONTA_DEBITO || ').'
         ELSE 'Valor do lançamento não informado ou negativo.'
       END || ' Histórico: ' || HISTORICO
  FROM ORVEL_FIS.LANCAMENTO_CONTABIL
 WHERE STATUS = 'I'
   AND CODIGO_EMPRESA = NVL(ORVEL.PKG_ORVEL.GET_EMPRESA, CODIGO_EMPRESA)
/

-- Returns the held entries of the current company (all when none is set) to pending, so that
-- the next accounting run checks them again.
-- ROUTINE ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA PROCEDURE 0
UPDATE ORVEL_FIS.LANCAMENTO_CONTABIL
   SET STATUS = 'P'
 WHERE STATUS = 'I'
   AND CODIGO_EMPRESA = NVL(ORVEL.PKG_ORVEL.GET_EMPRESA, CODIGO_EMPRESA)
/
