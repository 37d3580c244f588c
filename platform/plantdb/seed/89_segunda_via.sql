-- Second copies and reprints: the supervisor may reprint the station's last label too (the
-- second-copy right he has already); ZEFRA, who logs in at the production screen, proves
-- himself with his own password and has neither right.
UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_REIMPRESSAO_ETIQUETAS = 1 WHERE USERNAME = 'SUPERVISOR';
