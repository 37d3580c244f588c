-- Reprinting the station's last label needs its own right of the employee.
ALTER TABLE ZEFRA_RH.FUNCIONARIO ADD (PERMITE_REIMPRESSAO_ETIQUETAS NUMBER(1) DEFAULT 0);
