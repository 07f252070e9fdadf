import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router-dom";
import { useToast } from "@zel/vantrel";
import { restartReason, searchWithoutRestartFlag } from "./restartNotice";

/** Tells the user, once, that the viewer had to restart (the host reloaded it after its page died). */
export function RestartNotice() {
  const { t } = useTranslation();
  const { addToast } = useToast();
  const location = useLocation();
  const navigate = useNavigate();
  const shown = useRef(false);

  useEffect(() => {
    const reason = restartReason(location.search);
    if (reason === undefined || shown.current) return;
    shown.current = true;
    console.warn(`The viewer was restarted after its page process ended (${reason})`);
    addToast({ title: t("offline.restartNotice"), variant: "warning" });
    navigate({ pathname: location.pathname, search: searchWithoutRestartFlag(location.search) }, { replace: true });
  }, [location, navigate, addToast, t]);

  return null;
}
