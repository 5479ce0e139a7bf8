<?php
function render($what) {
    function render_inner($x) { return $x; }
    switch ($what) { case 1: break; }
    echo $what;
}
class View extends Database implements Countable {
    public function count() { return 0; }
}
?>
