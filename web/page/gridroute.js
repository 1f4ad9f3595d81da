// gridroute's page: the program's two questions, asked in the page. The answers reach the program
// as its standard input; ?maze=N&detail=D in the address answers them and starts at once.
'use strict';

(function () {
  const page = window.viewerPage;
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);

  page.setUp = function () {
    if (params.has('maze')) $('maze').value = params.get('maze');
    if (params.has('detail')) $('detail').value = params.get('detail');
  };
  page.autoStart = () => params.has('maze') && params.has('detail');
  page.input = () => $('maze').value.trim() + '\n' + $('detail').value.trim() + '\n';
})();
