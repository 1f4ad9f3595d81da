// streamview's page: the field the particles follow, the shipped one or one of flowgen's classic
// fields, made in the page by flowgen's own code.
'use strict';

(function () {
  const page = window.viewerPage;
  const $ = (id) => document.getElementById(id);
  let flowTool = null;

  page.beforeStart = async function () {
    const choice = $('field').value;
    if (choice === 'shipped') {
      delete page.chosen['32_sample4.tga'];
      $('fieldline').textContent = '';
      return;
    }
    if (choice === 'own') return;  // the file picked below, if any
    if (!flowTool) flowTool = await window.start_flowtool({ locateFile: (p) => p });
    const name = choice === 'uniform' ? 'uniform:' + $('degrees').value.trim() : choice;
    const side = parseInt($('side').value, 10);
    const answer = flowTool.ccall('web_classic_field', 'string', ['string', 'number'], [name, side]);
    if (answer) {
      $('fieldline').textContent = answer.slice('error: '.length);
      return;
    }
    page.chosen['32_sample4.tga'] = flowTool.FS.readFile('/field.tga');
    $('fieldline').textContent = `field ${name}, ${side} x ${side} cells, as 32_sample4.tga`;
  };
})();
