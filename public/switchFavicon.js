// Follows the system's colour scheme: the dark favicon and manifest in a dark
// scheme, the light ones otherwise; again on every change of the scheme.
var darkQuery = window.matchMedia ? window.matchMedia("(prefers-color-scheme: dark)") : null;
var usesDarkMode = darkQuery ? darkQuery.matches : false;

function switchIcon(dark) {
  var favicon = document.getElementById("favicon");
  var manifest = document.getElementById("manifest");
  if (favicon) favicon.setAttribute("href", dark ? "/favicon-dark.ico" : "/favicon-light.ico");
  if (manifest) manifest.setAttribute("href", dark ? "/manifest-dark.json" : "/manifest-light.json");
}

switchIcon(usesDarkMode);

if (darkQuery) {
  var onSchemeChange = function (event) {
    usesDarkMode = event.matches;
    switchIcon(usesDarkMode);
  };
  if (darkQuery.addEventListener) darkQuery.addEventListener("change", onSchemeChange);
  else if (darkQuery.addListener) darkQuery.addListener(onSchemeChange);
}
